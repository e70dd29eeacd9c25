/*
 * Checks the list of tile actions that tileLayers builds. A recording TilePieces captures the
 * arguments of each call, and every action it returns is tagged with the index of that call, so
 * reading the list in order shows which call made which action and when. The expected tables fix
 * the visiting order (rows, then layers, then columns), a spacing of 256 across and 160 upwards,
 * floor and ceiling flags by layer, and walls and corners along the border.
 */
#include "Levels/TileLayers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::levels {
namespace {

// Arguments of one recorder call, with walls and corners turned into text so that a failed
// comparison prints readably.
struct TileCall {
    bool floorCenterTiles;
    bool ceilingCenterTiles;
    std::string walls;
    std::string corners;
    Vec3 origin;
};

// Letters come in the fixed order W, E, N, S, so an east and north wall read "EN", and no walls
// give the empty string.
std::string wallText(Walls w) {
    return std::string(w.wallW ? "W" : "") + (w.wallE ? "E" : "") + (w.wallN ? "N" : "") + (w.wallS ? "S" : "");
}

// Names the set corners in the order NW, SW, NE, SE, separated by single spaces. The first name
// gets no leading space, so all four give "NW SW NE SE".
std::string cornerText(Corners c) {
    std::string out;
    for (const auto& [set, name] : {std::pair{c.cornerNW, "NW"}, std::pair{c.cornerSW, "SW"},
                                    std::pair{c.cornerNE, "NE"}, std::pair{c.cornerSE, "SE"}}) {
        if (set) {
            out += out.empty() ? name : std::string(" ") + name;
        }
    }
    return out;
}

// Applies each action to a state and records the arguments it was made
// from, in the order the actions come.
std::vector<TileCall> calls(int32_t columns, int32_t layers, int32_t rows, Vec3 base) {
    std::vector<TileCall> made;
    // Records the call, then returns an action that passes the state on and yields one entity
    // whose "tile" property is this call's position among all recorder calls.
    const TilePieces recorder = [&made](bool floor, bool ceiling, Walls walls, Corners corners, Vec3 origin) {
        made.push_back({floor, ceiling, wallText(walls), cornerText(corners), origin});
        // Taken after the push, so the first call gets 0.
        const size_t index = made.size() - 1;
        return PieceAction([index](GeneratorState state) {
            const vmf::Entity marker{{vmf::EPInt{"tile", static_cast<int32_t>(index)}}, {}, {}};
            return std::pair{state, PieceSet{{}, {marker}}};
        });
    };
    const common::IndexedList<PieceAction> actions = tileLayers(recorder, columns, layers, rows, base);
    // Each action is made when it is read.
    EXPECT_TRUE(made.empty());
    // The tag equals i only if reading action i made the i-th recorder call. A list that built its
    // actions early or out of order would fail here.
    for (size_t i = 0; i < actions.size(); ++i) {
        const PieceSet pieces = actions[i](GeneratorState{0, 0}).second;
        EXPECT_EQ(vmf::eInt(common::elementsOf(pieces.entities).at(0).properties.at(0)), static_cast<int32_t>(i));
    }
    // Each read makes exactly one call: an extra or a skipped call would leave the counts apart.
    EXPECT_EQ(actions.size(), made.size());
    return made;
}

TEST(TileLayers, LaysRowsOfLayersOfColumnsWithBorderWalls) {
    // Each row: columns west to east, first in the bottom layer, then in the top.
    const std::vector<TileCall> expected = {
        {true, false, "WN", "NW SW NE", {-256, 0, -256}},
        {true, false, "N", "NW NE", {0, 0, -256}},
        {true, false, "EN", "NW NE SE", {256, 0, -256}},
        {false, true, "WN", "NW SW NE", {-256, 160, -256}},
        {false, true, "N", "NW NE", {0, 160, -256}},
        {false, true, "EN", "NW NE SE", {256, 160, -256}},
        {true, false, "W", "NW SW", {-256, 0, 0}},
        {true, false, "", "", {0, 0, 0}},
        {true, false, "E", "NE SE", {256, 0, 0}},
        {false, true, "W", "NW SW", {-256, 160, 0}},
        {false, true, "", "", {0, 160, 0}},
        {false, true, "E", "NE SE", {256, 160, 0}},
        {true, false, "WS", "NW SW SE", {-256, 0, 256}},
        {true, false, "S", "SW SE", {0, 0, 256}},
        {true, false, "ES", "SW NE SE", {256, 0, 256}},
        {false, true, "WS", "NW SW SE", {-256, 160, 256}},
        {false, true, "S", "SW SE", {0, 160, 256}},
        {false, true, "ES", "SW NE SE", {256, 160, 256}},
    };
    // With 3 columns, 2 layers and 3 rows, entry 4 is row 0, layer 1, column 1. It sits at (0, 0 +
    // 160, -256) with only the north wall, and its corners touching that wall are NW and NE.
    const std::vector<TileCall> made = calls(3, 2, 3, {-256, 0, -256});
    ASSERT_EQ(made.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].floorCenterTiles, expected[i].floorCenterTiles);
        EXPECT_EQ(made[i].ceilingCenterTiles, expected[i].ceilingCenterTiles);
        EXPECT_EQ(made[i].walls, expected[i].walls);
        EXPECT_EQ(made[i].corners, expected[i].corners);
        EXPECT_EQ(made[i].origin, expected[i].origin);
    }
}

TEST(TileLayers, MarksFloorAndCeilingByLayer) {
    // A single cell lies on every border and is both the bottom and the top layer, so it gets both
    // flags and all walls and corners.
    const std::vector<TileCall> single = calls(1, 1, 1, {5, 7, 9});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].floorCenterTiles);
    EXPECT_TRUE(single[0].ceilingCenterTiles);
    EXPECT_EQ(single[0].walls, "WENS");
    EXPECT_EQ(single[0].corners, "NW SW NE SE");
    EXPECT_EQ(single[0].origin, (Vec3{5, 7, 9}));

    const std::vector<TileCall> three = calls(1, 3, 1, {0, 10, 0});
    ASSERT_EQ(three.size(), 3u);
    const bool floors[] = {true, false, false};
    const bool ceilings[] = {false, false, true};
    // The base height of 10 plus 160 per layer gives 10, 170 and 330.
    const float heights[] = {10, 170, 330};
    for (size_t l = 0; l < 3; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(three[l].floorCenterTiles, floors[l]);
        EXPECT_EQ(three[l].ceilingCenterTiles, ceilings[l]);
        EXPECT_EQ(three[l].origin, (Vec3{0, heights[l], 0}));
    }
}

TEST(TileLayers, IsEmptyWithoutColumnsLayersOrRows) {
    // Each triple has one zero or negative count, and any such count yields no actions. calls()
    // then also checks that the recorder was never called.
    const int32_t counts[][3] = {{0, 2, 3}, {3, 0, 3}, {3, 2, 0}, {-1, 2, 3}, {3, -2, 3}, {3, 2, -5}};
    for (const auto& c : counts) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        EXPECT_TRUE(calls(c[0], c[1], c[2], {0, 0, 0}).empty());
    }
}

} // namespace
} // namespace tarnwick::levels
