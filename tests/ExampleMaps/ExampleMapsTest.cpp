// Checks of the maps that the example configuration writes, read back from
// their files: every solid sound, the maze sealed.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Maps/Support/MapText.hpp"
#include "Maps/Support/SealCheck.hpp"
#include "Maps/Support/SolidCheck.hpp"

namespace tarnwick::maps {
namespace {

// The result files of examples/tarnwick.cfg.
const char* const exampleMaps[] = {"maze.vmf", "life.vmf", "reference.vmf"};

std::vector<Block> readMap(const std::string& name) {
    return readBlocks(readFile(std::string(TARNWICK_EXAMPLE_MAPS) + "/" + name));
}

TEST(ExampleMaps, EverySolidIsClosedConvexFacingOutAndInRange) {
    for (const char* name : exampleMaps) {
        SCOPED_TRACE(name);
        const std::vector<SolidText> solids = readSolids(readMap(name));
        EXPECT_FALSE(solids.empty());
        size_t faults = 0;
        for (size_t i = 0; i < solids.size(); ++i) {
            for (const std::string& fault : checkSolid(solids[i]).faults) {
                // The first few say enough.
                if (++faults <= 10) {
                    ADD_FAILURE() << "solid " << i + 1 << " (" << solids[i].owner << "): " << fault;
                }
            }
        }
        EXPECT_EQ(faults, 0u);
    }
}

TEST(ExampleMaps, TheMazeIsSealed) {
    const std::vector<Block> map = readMap("maze.vmf");
    std::vector<SolidShape> world;
    for (const SolidText& solid : readSolids(map)) {
        if (solid.owner == "world") {
            SolidReport report = checkSolid(solid);
            ASSERT_TRUE(report.faults.empty());
            world.push_back(std::move(report.shape));
        }
    }
    std::vector<Point> starts;
    for (const Block& block : map) {
        if (block.name == "entity" && block.value("classname") == "info_player_start") {
            const std::string& origin = block.value("origin");
            Point p{};
            ASSERT_EQ(std::sscanf(origin.c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]), 3) << origin;
            starts.push_back(p);
        }
    }
    ASSERT_EQ(starts.size(), 1u);
    // The start stands on the floor; the fill begins in the space just above it.
    const Point start{starts[0][0], starts[0][1], starts[0][2] + 8};
    const SealReport report = floodFromStart(world, start, 16);
    EXPECT_TRUE(report.startOpen);
    EXPECT_GT(report.reached, 0u);
    if (report.leak) {
        ADD_FAILURE() << "the space around the player start reaches (" << (*report.leak)[0] << ", "
                      << (*report.leak)[1] << ", " << (*report.leak)[2] << "), outside the tiled area";
    }
}

} // namespace
} // namespace tarnwick::maps
