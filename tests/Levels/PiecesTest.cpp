/*
 * Tests the tile, light and stair piece builders and the world assembly over a small corridor
 * model read from text, in which each sequence emits brushes of its own material. A bound builder
 * takes flags and an origin and yields an action. The action takes a GeneratorState and returns
 * the next state with a PieceSet of world solids and detail entities. The second component of the
 * state is the next group id: a tile that forms a group takes it and hands on one more. The shape
 * helper flattens a piece set into one string of materials and groups, so each case compares a
 * single string.
 */
#include "Levels/Pieces.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Utf8.hpp"
#include "Support/Listed.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

using levelparts::Collection;
using levelparts::readLevelParts;
using testing::listed;

// The eight tile flag names in the order the model's sequences declare them and the order
// prepareSequence receives them, so each Walls and Corners member meets the parameter of its own
// name.
const char* const kTileArguments = "wallW, wallE, wallN, wallS, cornerNW, cornerSW, cornerNE, cornerSE";

// Cuts a list at each ", " into UTF-32 names. For example, "a, b" gives "a" (start 0, end 1) and
// then "b" (start 3, end at the size). An empty list gives no names.
std::vector<std::u32string> split(const std::string& list) {
    std::vector<std::u32string> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        end = end == std::string::npos ? list.size() : end;
        out.push_back(fromUtf8(list.substr(start, end - start)));
        start = end + 2;
    }
    return out;
}

// A corridor model whose pieces are told apart by their materials; the
// contents of each sequence are given by the test.
struct Contents {
    // By default each sequence emits one brush under one flag: floor and ceiling under
    // centerTiles, walls under wallW, details under cornerNW. A case turns a part on by its flag
    // alone.
    std::string floor = "if (centerTiles) brush(T mat(F))";
    std::string walls = "if (wallW) brush(T mat(W))";
    std::string ceiling = "if (centerTiles) brush(B mat(C))";
    std::string details = "if (cornerNW) brush(T mat(D))";
};

// The tile sequences take the given bodies. The light sequence emits one LIGHT brush under
// thinWarm. The stair sequence emits one STAIR brush under dirN and a second one when
// startsOnFloor and endsAtTop both hold.
Collection corridorModel(const Contents& c) {
    const std::string tile = kTileArguments;
    return readLevelParts(fromUtf8(
        "material F = (\"FLOOR\", 1, 1) material W = (\"WALL\", 1, 1) material C = (\"CEILING\", 1, 1)\n"
        "material D = (\"DETAIL\", 1, 1) material L = (\"LIGHT\", 1, 1) material S = (\"STAIR\", 1, 1)\n"
        "sequence corridorFloor(centerTiles, " + tile + ") { " + c.floor + " }\n"
        "sequence corridorWalls(" + tile + ") { " + c.walls + " }\n"
        "sequence corridorCeiling(centerTiles, " + tile + ") { " + c.ceiling + " }\n"
        "sequence corridorDetails(" + tile + ") { " + c.details + " }\n"
        "sequence corridorLights(thinWhite, thinCold, thinWarm, wideCold) { if (thinWarm) brush(T mat(L)) }\n"
        "sequence corridorStairs(startsOnFloor, endsAtTop, dirW, dirE, dirN, dirS) { if (dirN) brush(T mat(S)) "
        "if (startsOnFloor && endsAtTop) brush(B mat(S)) }\n"));
}

// Prepares the four sequences in the order TileSequences takes them: floor, walls, details,
// ceiling. Floor and ceiling put centerTiles before the eight shared flags, as the model declares.
TileSequences tileSequences(const Collection& model) {
    const std::string tile = kTileArguments;
    return {levelparts::prepareSequence(model, U"corridorFloor", split("centerTiles, " + tile)),
            levelparts::prepareSequence(model, U"corridorWalls", split(tile)),
            levelparts::prepareSequence(model, U"corridorDetails", split(tile)),
            levelparts::prepareSequence(model, U"corridorCeiling", split("centerTiles, " + tile))};
}

// Each brush is shown as the material of its first plane, or "?" when it has no planes, followed
// by "@g" when it carries an editor group. Brushes are joined by single spaces.
std::string materials(const std::vector<vmf::Brush>& brushes) {
    std::string out;
    for (const vmf::Brush& brush : brushes) {
        out += out.empty() ? "" : " ";
        out += brush.planes.empty() ? "?" : brush.planes[0].visuals.materialName;
        if (brush.editor) {
            out += "@" + std::to_string(brush.editor->groupid);
        }
    }
    return out;
}

// The piece set in short: world solids, then "|" and each entity's solids
// with its group, as "[...]@g".
std::string shape(const PieceSet& made) {
    const testing::ListedPieces pieces = listed(made);
    std::string out = materials(pieces.worldSolids) + " |";
    for (const vmf::Entity& entity : pieces.entities) {
        // Every entity must be a lone func_detail with no connections. These checks run while the
        // string is built, so each test that calls shape also checks them.
        EXPECT_EQ(entity.properties.size(), 1u);
        EXPECT_EQ(vmf::eString(entity.properties.at(0)), "func_detail");
        EXPECT_TRUE(entity.connections.empty());
        out += " [" + materials(entity.brushes) + "]";
        if (entity.editor) {
            out += "@" + std::to_string(entity.editor->groupid);
        }
    }
    return out;
}

// Walls take their flags in kTileArguments order W, E, N, S, and Corners take NW, SW, NE, SE; the
// flag test below relies on this order.
constexpr Walls kWallW{true, false, false, false};
constexpr Walls kNoWalls{false, false, false, false};
constexpr Corners kCornerNW{true, false, false, false};
constexpr Corners kNoCorners{false, false, false, false};

// A tile is grouped when it has at least two parts, counting its world solids and its detail
// entity, with at least one world solid. Details alone, or one floor alone, stay ungrouped.
TEST(TilePieces, GroupsTilesOfTwoOrMoreParts) {
    const Collection model = corridorModel({});
    const TilePieces tile = bindTilePieces(tileSequences(model));
    const struct {
        const char* name;
        bool floorCenter;
        bool ceilingCenter;
        Walls walls;
        Corners corners;
        const char* expected;
        // The group id the tile must hand on: 7 when it took none, 8 when it took 7.
        int32_t second;
    } cases[] = {
        {"nothing at all", false, false, kNoWalls, kNoCorners, " |", 7},
        {"only details: never grouped", false, false, kNoWalls, kCornerNW, " | [DETAIL]", 7},
        {"one world solid alone", true, false, kNoWalls, kNoCorners, "FLOOR |", 7},
        {"one world solid and details", false, false, kWallW, kCornerNW, "WALL@7 | [DETAIL]@7", 8},
        {"two world solids", true, false, kWallW, kNoCorners, "FLOOR@7 WALL@7 |", 8},
        {"floor, walls, ceiling in this order", true, true, kWallW, kCornerNW,
         "FLOOR@7 WALL@7 CEILING@7 | [DETAIL]@7", 8},
        {"the floor and the ceiling take their own centre flags", false, true, kNoWalls, kNoCorners, "CEILING |", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [state, pieces] = tile(c.floorCenter, c.ceilingCenter, c.walls, c.corners, {0, 0, 0})({3, 7});
        EXPECT_EQ(shape(pieces), c.expected);
        // The first component, 3, passes through untouched; only a grouped tile advances the
        // second.
        EXPECT_EQ(state, (GeneratorState{3, c.second}));
        // The group sits on the detail entity, as its "@7" shows, never on the solids inside it.
        for (const vmf::Entity& entity : listed(pieces).entities) {
            for (const vmf::Brush& brush : entity.brushes) {
                EXPECT_FALSE(brush.editor) << "detail solids carry no group";
            }
        }
    }
}

TEST(TilePieces, FlagsTravelInTheirOrderAndTheOriginToEverySequence) {
    // The walls body emits only when wallE and wallS alone are set, and again only for the SW and
    // SE corners alone. Two WALL solids therefore prove each flag reached its own parameter.
    Contents contents;
    contents.walls = "if (wallE && wallS && !wallW && !wallN) brush(T mat(W)) "
                     "if (cornerSW && cornerSE && !cornerNW && !cornerNE) brush(T mat(W))";
    const Collection model = corridorModel(contents);
    const auto [state, pieces] = bindTilePieces(tileSequences(model))(
        false, false, Walls{false, true, false, true}, Corners{false, true, false, true}, {256, 160, -512})({0, 0});
    EXPECT_EQ(shape(pieces), "WALL@0 WALL@0 |");
    // The origin reaches the walls sequence: the second wall solid's first plane starts at it.
    EXPECT_EQ(listed(pieces).worldSolids.at(1).planes.at(0).p0, (Vec3{256, 160, -512}));
}

// Lights and stairs put their solids into one ungrouped detail entity and hand the state back
// unchanged. With no solids they add no entity at all.
TEST(DetailPieces, LightsAndStairsNeverGroupAndKeepTheState) {
    const Collection model = corridorModel({});
    const LightPieces light = bindLightPieces(levelparts::prepareSequence(
        model, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"}));
    const StairPieces stair = bindStairPieces(levelparts::prepareSequence(
        model, U"corridorStairs", {U"startsOnFloor", U"endsAtTop", U"dirW", U"dirE", U"dirN", U"dirS"}));
    const GeneratorState in{2, 9};
    const struct {
        const char* name;
        PieceAction action;
        const char* expected;
    } cases[] = {
        {"a light with solids", light(false, false, true, false, {0, 0, 0}), " | [LIGHT]"},
        {"a light without", light(true, true, false, true, {0, 0, 0}), " |"},
        {"a stair with solids", stair(true, true, StairDirections{false, false, true, false}, {0, 0, 0}),
         " | [STAIR STAIR]"},
        {"a stair without", stair(false, false, StairDirections{true, true, false, true}, {0, 0, 0}), " |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [state, pieces] = c.action(in);
        EXPECT_EQ(state, in);
        EXPECT_EQ(shape(pieces), c.expected);
    }
}

// A model fault met while the tile decides its group ends the run at once;
// one beyond what the decision looks at waits in the solids for the writer.
TEST(TilePieces, TheGroupDecisionLooksNoFurtherThanItNeeds) {
    // cut names a parameter q that no sequence declares, which faults only when that brush is
    // evaluated; one is a plain FLOOR brush.
    const std::string cut = "if (q) brush()";
    const std::string one = "brush(T mat(F))";
    const struct {
        const char* name;
        Contents contents;
        const char* raised; // at the decision, or "(no error)"
        const char* held;   // first fault the writer would meet, or "(no error)"
    } cases[] = {
        {"a cut before the first world solid", {cut, "", "", ""}, "unknown parameter \"q\" in sequence \"corridorFloor\"",
         ""},
        {"a cut at the third world solid", {one + one + cut, "", "", ""},
         "unknown parameter \"q\" in sequence \"corridorFloor\"", ""},
        {"a cut beyond the third world solid", {one + one + one + cut, "", "", cut}, "(no error)",
         "unknown parameter \"q\" in sequence \"corridorFloor\""},
        {"a cut in a later part", {one, one, one + cut, ""}, "(no error)",
         "unknown parameter \"q\" in sequence \"corridorCeiling\""},
        {"a cut at the first detail of a one-solid tile", {one, "", "", cut},
         "unknown parameter \"q\" in sequence \"corridorDetails\"", ""},
        {"details are not looked at with two world solids", {one + one, "", "", cut}, "(no error)",
         "unknown parameter \"q\" in sequence \"corridorDetails\""},
        {"a fault in a side waits for the writer", {"brush(T mat(nope))", "", "", ""}, "(no error)",
         "unknown material \"nope\" in sequence \"corridorFloor\""},
    };
    // The decision evaluates world solids through floor, walls and ceiling until it has met a
    // third one. It looks at the details only when fewer than two world solids were found. A bad
    // material is never reached by the decision.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Collection model = corridorModel(c.contents);
        PieceSet pieces;
        EXPECT_EQ(fatalText([&] {
                      pieces = bindTilePieces(tileSequences(model))(false, false, kNoWalls, kNoCorners, {0, 0, 0})(
                                   {0, 0})
                                   .second;
                  }),
                  c.raised);
        // Only a finished run has pieces to search. World solids are searched before each entity's
        // brushes, so the first held fault in that order is the one reported.
        if (std::string(c.raised) == "(no error)") {
            EXPECT_EQ(fatalText([&] {
                          const testing::ListedPieces made = listed(pieces);
                          levelparts::raiseHeldFault(made.worldSolids);
                          for (const vmf::Entity& entity : made.entities) {
                              levelparts::raiseHeldFault(entity.brushes);
                          }
                      }),
                      c.held);
        }
    }
}

// The decision depends on the flags alone and is kept for each flag set, but
// each tile still has its own place and group, and a decision that fails is
// not kept: every tile that needs it fails.
TEST(TilePieces, DecidesEachFlagSetOnceAndFailsEveryTimeItFails) {
    Contents contents;
    // The floor meets the unknown q only when wallN is set; otherwise it gives two FLOOR solids,
    // enough for a group.
    contents.floor = "if (wallN) { if (q) brush() } brush(T mat(F)) brush(B mat(F))";
    const Collection model = corridorModel(contents);
    const TilePieces tile = bindTilePieces(tileSequences(model));
    const Walls north{false, false, true, false};
    // Two rounds check that a second call with the failing flags raises the same fault again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(fatalText([&] { tile(false, false, north, kNoCorners, {0, 0, 0})({0, 0}); }),
                  "unknown parameter \"q\" in sequence \"corridorFloor\"");
    }
    // Same flags, different origins and incoming groups: each action numbers its own group and
    // places its own solids.
    const auto [first, firstPieces] = tile(false, false, kNoWalls, kNoCorners, {0, 0, 0})({0, 2});
    const auto [second, secondPieces] = tile(false, false, kNoWalls, kNoCorners, {256, 0, 512})({0, 3});
    EXPECT_EQ(first, (GeneratorState{0, 3}));
    EXPECT_EQ(second, (GeneratorState{0, 4}));
    EXPECT_EQ(shape(firstPieces), "FLOOR@2 FLOOR@2 |");
    EXPECT_EQ(shape(secondPieces), "FLOOR@3 FLOOR@3 |");
    EXPECT_EQ(listed(secondPieces).worldSolids.at(0).planes.at(0).p0, (Vec3{256, 0, 512}));
}

// The model has no corridorFloor, yet preparing the sequences outside fatalText succeeds; the
// fault only comes with the first tile.
TEST(TilePieces, AnUnknownSequenceFailsAtTheFirstTile) {
    const Collection model = readLevelParts(U"sequence corridorWalls() {}");
    const TilePieces tile = bindTilePieces(tileSequences(model));
    EXPECT_EQ(fatalText([&] { tile(false, false, kNoWalls, kNoCorners, {0, 0, 0})({0, 0}); }),
              "unknown sequence \"corridorFloor\"");
}

// The world solids of all results are joined in order. The entities come leading first, then each
// result's, then trailing. The state's second component, 3, becomes groups 0 to 2, none of them
// extra.
TEST(AssembleWorld, ConcatenatesInActionOrderAndWritesEveryGroup) {
    // A one-plane brush whose plane carries the material, so materials() names it; entity wraps
    // one such brush.
    const auto solid = [](const char* material) {
        vmf::Plane plane = vmf::nodrawPlaneT();
        plane.visuals.materialName = material;
        return vmf::Brush{{plane}};
    };
    const auto entity = [&](const char* material) { return vmf::Entity{{}, {}, {solid(material)}}; };
    std::vector<PieceSet> results;
    results.push_back(PieceSet{{solid("a"), solid("b")}, {entity("e1")}});
    // An empty result adds nothing and shifts none of the others.
    results.push_back(PieceSet{{}, {}});
    results.push_back(PieceSet{{solid("c")}, {entity("e2"), entity("e3")}});
    const testing::ListedWorld world =
        listed(assembleWorld({0, 3}, std::move(results), {entity("first")}, {entity("last")}));
    EXPECT_EQ(materials(world.brushes), "a b c");
    std::string entities;
    for (const vmf::Entity& e : world.entities) {
        entities += materials(e.brushes) + " ";
    }
    EXPECT_EQ(entities, "first e1 e2 e3 last ");
    ASSERT_EQ(world.groups.size(), 3u);
    for (int32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(world.groups[static_cast<std::size_t>(id)].id, id);
        EXPECT_FALSE(world.groups[static_cast<std::size_t>(id)].extra);
    }
    // A group count of 0 writes no groups, whatever the first component; the entity lists default
    // to empty.
    EXPECT_TRUE(listed(assembleWorld({5, 0}, {})).groups.empty());
}

} // namespace
} // namespace tarnwick::levels
