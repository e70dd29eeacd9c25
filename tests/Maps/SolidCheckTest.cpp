/*
 * Tests checkSolid on hand-built sides. Each case writes its sides as map text, reads them back as
 * one solid, and compares the joined fault messages, in the order checkSolid finds them, with the
 * expected text. The 128-unit cube centred on the origin is the sound base. cubeWith applies a
 * single change to a fresh copy of it, so each case brings in one fault.
 */
#include "Maps/Support/SolidCheck.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Maps/HandMade.hpp"
#include "Maps/Support/MapText.hpp"

namespace tarnwick::maps {
namespace {

SolidText solidOf(const std::vector<BoxSide>& sides) {
    // Going through the text means the check sees the numbers as readSolids parses them; at()
    // throws if the text yields no solid.
    const auto solids = readSolids(readBlocks(mapText(solidText(sides))));
    return solids.at(0);
}

// Joins the faults with " | " in the order checkSolid records them; an empty list becomes
// "(sound)", so the expected strings stay readable.
std::string faultsOf(const std::vector<BoxSide>& sides) {
    std::string all;
    for (const std::string& fault : checkSolid(solidOf(sides)).faults) {
        all += (all.empty() ? "" : " | ") + fault;
    }
    return all.empty() ? "(sound)" : all;
}

std::vector<BoxSide> cube() {
    return boxSides({-64, -64, -64}, {64, 64, 64});
}

// The cube with one change made to it.
template <class Change>
std::vector<BoxSide> cubeWith(Change change) {
    std::vector<BoxSide> sides = cube();
    change(sides);
    return sides;
}

TEST(SolidCheck, AcceptsTheEditorsBoxAndAWedge) {
    EXPECT_EQ(faultsOf(cube()), "(sound)");
    // A ramp rising towards +x: bottom, slope, the high end, and the two ends.
    const std::vector<BoxSide> wedge = {
        {{{{0, 0, 0}, {96, 0, 0}, {96, 64, 0}}}, "[1 0 0 0] .25", "[0 -1 0 0] .25"},
        {{{{0, 64, 0}, {96, 64, 64}, {96, 0, 64}}}, "[1 0 0 0] .25", "[0 -1 0 0] .25"},
        {{{{96, 64, 0}, {96, 0, 0}, {96, 0, 64}}}, "[0 1 0 0] .25", "[0 0 -1 0] .25"},
        {{{{96, 64, 64}, {0, 64, 64}, {0, 64, 0}}}, "[1 0 0 0] .25", "[0 0 -1 0] .25"},
        {{{{96, 0, 0}, {0, 0, 0}, {0, 0, 64}}}, "[1 0 0 0] .25", "[0 0 -1 0] .25"},
    };
    // Five sides are enough for the wedge, since checkSolid demands at least four and each face
    // clips down to a polygon of three or more corners.
    EXPECT_EQ(faultsOf(wedge), "(sound)");
    const SolidReport report = checkSolid(solidOf(cube()));
    ASSERT_EQ(report.shape.faces.size(), 6u);
    // The cube's first face, clipped by the other five sides, keeps four corners: a square.
    EXPECT_EQ(report.shape.faces[0].size(), 4u);
}

TEST(SolidCheck, FindsEachKindOfFault) {
    const struct {
        const char* what;
        std::vector<BoxSide> sides;
        const char* faults;
    } cases[] = {
        {"the top side facing inward",
         cubeWith([](auto& s) { std::swap(s[0].points[1], s[0].points[2]); }),
         "side 2: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed) | "
         "it is open: its sides do not close it off in every direction"},
        {"no top side", cubeWith([](auto& s) { s.erase(s.begin()); }),
         "it is open: its sides do not close it off in every direction"},
        {"three sides", cubeWith([](auto& s) { s.resize(3); }),
         "it has 3 sides; a closed solid needs at least 4 | it is open: its sides do not close it off in every "
         "direction"},
        {"the top side twice", cubeWith([](auto& s) { s.push_back(s[0]); }), "side 1 and side 7 lie in one plane"},
        {"a side that is not needed", cubeWith([](auto& s) { s.push_back(boxSides({-64, -64, -64}, {96, 64, 64})[3]); }),
         "side 7: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed)"},
        {"points on one line", cubeWith([](auto& s) { s[2].points[2] = {-64, 192, 64}; }),
         "side 3: its three points lie on one line"},
        {"a corner out of range", boxSides({16000, 0, 0}, {16400, 64, 64}),
         "a corner lies outside the map's range of +-16384"},
        {"the top side on the bottom side",
         cubeWith([](auto& s) {
             // Moves all three points to z -64. Side 1 keeps its upward normal but now lies in the
             // bottom side's plane, so the solid has zero height.
             for (auto& p : s[0].points) {
                 p[2] = -64;
             }
         }),
         "side 3: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed) | "
         "side 4: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed) | "
         "side 5: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed) | "
         "side 6: the other sides leave nothing of it, so it bounds no solid (it faces inward, or it is not needed)"},
        {"texture axes at a right angle to the side", cubeWith([](auto& s) { s[0].vaxis = "[0 0 -1 0] .25"; }),
         "side 1: its texture axes do not project onto it (their plane stands at a right angle to the side)"},
        {"a texture axis along the side's normal", cubeWith([](auto& s) { s[3].uaxis = "[1 0 0 0] .25"; }),
         "side 4: its texture axes do not project onto it (their plane stands at a right angle to the side)"},
        {"parallel texture axes", cubeWith([](auto& s) { s[1].vaxis = "[-2 0 0 0] .25"; }),
         "side 2: its texture axes are parallel"},
        {"a texture axis without scale", cubeWith([](auto& s) { s[1].uaxis = "[1 0 0 0] 0"; }),
         "side 2: a texture axis has no direction or no scale"},
    };
    // Notes on the cases. Swapping two points reverses side 1's normal, so side 1 keeps only the
    // space above z 64, cuts side 2 away entirely and leaves nothing capping the top. A duplicated
    // side shares its plane with its copy, but its face survives, because clipping keeps points
    // that lie on the plane. In the zero-height case the four walls clip to slivers, and because
    // that adds shape faults the volume check never runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faultsOf(c.sides), c.faults);
    }
}

} // namespace
} // namespace tarnwick::maps
