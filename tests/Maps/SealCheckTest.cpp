/*
 * Tests the seal check from end to end. Hand-made boxes are written as map text, read back, turned
 * into convex shapes by checkSolid, and flooded from a point 16 units above the floor of a closed
 * room. The voxels are 16 units, so each test knows exactly which voxels lie open.
 */
#include "Maps/Support/SealCheck.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Maps/HandMade.hpp"
#include "Maps/Support/MapText.hpp"
#include "Maps/Support/SolidCheck.hpp"

namespace tarnwick::maps {
namespace {

// A room 256 x 256 x 128 inside, walls 16 thick, as six boxes: floor,
// ceiling, -x, +x, -y, +y.
std::vector<std::string> roomWalls() {
    return {
        boxText({-16, -16, -16}, {272, 272, 0}),  boxText({-16, -16, 128}, {272, 272, 144}),
        boxText({-16, -16, 0}, {0, 272, 128}),     boxText({256, -16, 0}, {272, 272, 128}),
        boxText({0, -16, 0}, {256, 0, 128}),       boxText({0, 256, 0}, {256, 272, 128}),
    };
}

SealReport sealOf(const std::vector<std::string>& world, const std::string& entities = "") {
    std::string solids;
    for (const std::string& s : world) {
        solids += s;
    }
    std::vector<SolidShape> shapes;
    for (const SolidText& solid : readSolids(readBlocks(mapText(solids, entities)))) {
        // Only solids owned by the world become shapes, so boxes placed in the entity text never
        // close any voxel.
        if (solid.owner == "world") {
            shapes.push_back(checkSolid(solid).shape);
        }
    }
    // For the room the grid origin is -48 on each axis, two voxels below the walls' lower bound of
    // -16. The start (128,128,16) therefore falls in voxel (11,11,4).
    return floodFromStart(shapes, {128, 128, 16}, 16);
}

TEST(SealCheck, AClosedRoomHoldsTheFill) {
    const SealReport report = sealOf(roomWalls());
    EXPECT_TRUE(report.startOpen);
    EXPECT_FALSE(report.leak.has_value());
    // 16 x 16 x 8 voxels of open space inside.
    EXPECT_EQ(report.reached, 2048u);
}

TEST(SealCheck, FindsTheWayOut) {
    const struct {
        const char* what;
        std::vector<std::string> world;
        std::string entities;
    } cases[] = {
        {"no +x wall",
         {roomWalls()[0], roomWalls()[1], roomWalls()[2], roomWalls()[4], roomWalls()[5]}, ""},
        {"a 2-unit slot in the +x wall",
         {roomWalls()[0], roomWalls()[1], roomWalls()[2], roomWalls()[4], roomWalls()[5],
          boxText({256, -16, 0}, {272, 127, 128}), boxText({256, 129, 0}, {272, 272, 128})},
         ""},
        {"the +x wall made detail",
         {roomWalls()[0], roomWalls()[1], roomWalls()[2], roomWalls()[4], roomWalls()[5]},
         "\r\nentity{\r\n\"classname\" \"func_detail\"" + roomWalls()[3] + "}"},
    };
    // In the slot case the gap runs from y 127 to 129. The voxels from y 112 to 128 and from 128
    // to 144 overlap it, so neither wall piece holds them wholly, and an open column leads out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SealReport report = sealOf(c.world, c.entities);
        EXPECT_TRUE(report.startOpen);
        ASSERT_TRUE(report.leak.has_value());
        // Without a +x wall the floor and ceiling still reach x 272. The fill leaks at the first
        // voxel past that bound, whose middle is at x 280.
        EXPECT_GT((*report.leak)[0], 256);
    }
}

TEST(SealCheck, AStartInsideASolidFillsNothing) {
    std::vector<std::string> world = roomWalls();
    world.push_back(boxText({96, 96, 0}, {160, 160, 64}));
    // The added box covers the whole start voxel, from 128 to 144 in x and y and from 16 to 32 in
    // z. The start is closed and the fill never begins.
    const SealReport report = sealOf(world);
    EXPECT_FALSE(report.startOpen);
    EXPECT_EQ(report.reached, 0u);
}

} // namespace
} // namespace tarnwick::maps
