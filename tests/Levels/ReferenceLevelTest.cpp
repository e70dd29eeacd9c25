/*
 * Tests referenceLevel, which drives the tile, stair and light builders it is given through a
 * fixed run of piece actions. Fake builders write each call into a shared PieceLog as a kind, a
 * flag string and an origin. They also mark what they emit, so the assembled world can be traced
 * back to the action that made it. Most checks read the log for order, flags and places, and the
 * world for grouping. The last test binds the builders to the small corridor fixture and counts
 * materials in the written map text.
 */
#include "Levels/ReferenceLevel.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Levels/FakePieces.hpp"
#include "Levels/SmallCorridors.hpp"
#include "Support/Listed.hpp"

namespace tarnwick::levels {
namespace {

// The world together with the log the fake builders filled while it was built.
struct Reference {
    vmf::World world;
    PieceLog log;
};

// groupTiles goes to the fake tile builder. With true, each tile yields one grouped world solid,
// as the grouping test checks; the other tests read only the log.
Reference runReference(bool groupTiles) {
    Reference reference;
    PieceLog& log = reference.log;
    reference.world = referenceLevel(fakeTilePieces(log, groupTiles), fakeStairPieces(log), fakeLightPieces(log));
    return reference;
}

TEST(ReferenceLevel, MakesTwoTileLayersThenStairsThenLights) {
    const PieceLog log = runReference(false).log;
    // 47 lower tiles, 47 upper tiles, 8 stairs and 4 lights: 47 + 47 + 8 + 4 = 106 actions.
    ASSERT_EQ(log.size(), 106u);
    for (std::size_t i = 0; i < 47; ++i) {
        SCOPED_TRACE(i);
        const PieceCall& lower = log[i];
        const PieceCall& upper = log[47 + i];
        EXPECT_EQ(lower.kind, "tile");
        EXPECT_EQ(upper.kind, "tile");
        // A tile's flags are two centre flags, then after a space four walls, then four corners.
        // The lower layer sets the first centre flag and the upper layer the second.
        EXPECT_EQ(lower.flags.substr(0, 2), "TF");
        EXPECT_EQ(upper.flags.substr(0, 2), "FT");
        EXPECT_EQ(lower.flags.substr(2), upper.flags.substr(2));
        // The upper layer is the lower one lifted by 160 on y, tile for tile.
        EXPECT_EQ(lower.origin[1], 0.0f);
        EXPECT_EQ(upper.origin[1], 160.0f);
        EXPECT_EQ(lower.origin[0], upper.origin[0]);
        EXPECT_EQ(lower.origin[2], upper.origin[2]);
    }
    for (std::size_t i = 94; i < 102; ++i) {
        EXPECT_EQ(log[i].kind, "stair") << i;
    }
    for (std::size_t i = 102; i < 106; ++i) {
        EXPECT_EQ(log[i].kind, "light") << i;
    }
}

// Tiles step by 256 on x and z. The trailing comments count tiles from 1, while action counts from
// 0. Stair flags are startsOnFloor and endsAtTop, then four directions; each light sets one of its
// four kinds.
TEST(ReferenceLevel, PlacesThePiecesOfTheTables) {
    struct Case {
        std::size_t action; // from 0
        const char* kind;
        const char* flags;
        Vec3 origin;
    };
    const Case cases[] = {
        {0, "tile", "TF TTTT TTTT", {0, 0, 0}},          // tile 1
        {1, "tile", "TF FTTT TTTT", {256, 0, 0}},        // tile 2
        {4, "tile", "TF TTFT TTTT", {0, 0, 256}},        // tile 5
        {10, "tile", "TF TFTF TTTT", {512, 0, 512}},     // tile 11
        {15, "tile", "TF FFFF TTTT", {768, 0, 768}},     // tile 16
        {16, "tile", "TF FTFT FTTT", {0, 0, 1024}},      // tile 17
        {30, "tile", "TF FTFF FFTT", {0, 0, 2048}},      // tile 31
        {39, "tile", "TF FFFF TFFT", {1280, 0, 1792}},   // tile 40
        {46, "tile", "TF FFFF FTFF", {1280, 0, 2304}},   // tile 47
        {47, "tile", "FT TTTT TTTT", {0, 160, 0}},       // upper tile 1
        {93, "tile", "FT FFFF FTFF", {1280, 160, 2304}}, // upper tile 47
        {94, "stair", "TT TFFF", {1024, 0, 0}},
        {97, "stair", "FF FTFF", {1280, 0, 256}},
        {99, "stair", "TT FFFT", {1536, 0, 256}},
        {101, "stair", "FF FFFT", {1792, 0, 256}},
        {102, "light", "TFFF", {512, 160, 0}},
        {103, "light", "FTFF", {768, 160, 0}},
        {104, "light", "FFTF", {512, 160, 256}},
        {105, "light", "FFFT", {768, 160, 256}},
    };
    const PieceLog log = runReference(false).log;
    ASSERT_EQ(log.size(), 106u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(log[c.action].kind, c.kind);
        EXPECT_EQ(log[c.action].flags, c.flags);
        EXPECT_EQ(log[c.action].origin, c.origin);
    }
}

// Tiles 1 to 16 show every wall combination with all corners; tile 16 and
// tiles 33 to 47 every corner combination without walls; no two tiles of a
// layer share a place.
TEST(ReferenceLevel, ShowsEveryWallAndCornerCombination) {
    const PieceLog log = runReference(false).log;
    std::set<std::string> walls;
    for (std::size_t i = 0; i < 16; ++i) {
        // substr(8) is a tile's four corner flags and substr(3, 4) its four walls.
        EXPECT_EQ(log[i].flags.substr(8), "TTTT") << i;
        walls.insert(log[i].flags.substr(3, 4));
    }
    EXPECT_EQ(walls.size(), 16u);
    // Tile 16 (index 15) has no walls and all corners, so it also joins the corner set. Indices 32
    // to 46 are tiles 33 to 47.
    std::set<std::string> corners{log[15].flags.substr(8)};
    for (std::size_t i = 32; i < 47; ++i) {
        EXPECT_EQ(log[i].flags.substr(3, 4), "FFFF") << i;
        corners.insert(log[i].flags.substr(8));
    }
    EXPECT_EQ(corners.size(), 16u);
    std::set<std::pair<float, float>> places;
    // Places compare x and z only, because every lower tile lies at y 0.
    for (std::size_t i = 0; i < 47; ++i) {
        places.emplace(log[i].origin[0], log[i].origin[2]);
    }
    EXPECT_EQ(places.size(), 47u);
}

// Each grouped tile gives one world solid whose group is its action index, 0 to 93. Every action,
// tiles included, adds one marked entity: 94 + 8 + 4 = 106.
TEST(ReferenceLevel, GroupsTheTilesInActionOrder) {
    const testing::ListedWorld world = testing::listed(runReference(true).world);
    ASSERT_EQ(world.brushes.size(), 94u);
    for (std::size_t i = 0; i < 94; ++i) {
        ASSERT_TRUE(world.brushes[i].editor.has_value());
        EXPECT_EQ(world.brushes[i].editor->groupid, static_cast<int32_t>(i));
        EXPECT_EQ(markerOf(world.brushes[i]), "tile " + std::to_string(i));
    }
    ASSERT_EQ(world.groups.size(), 94u);
    for (std::size_t i = 0; i < 94; ++i) {
        EXPECT_EQ(world.groups[i].id, static_cast<int32_t>(i));
    }
    ASSERT_EQ(world.entities.size(), 106u);
    EXPECT_EQ(markerOf(world.entities[0]), "tile 0");
    EXPECT_EQ(markerOf(world.entities[93]), "tile 93");
    EXPECT_EQ(markerOf(world.entities[94]), "stair 94");
    EXPECT_EQ(markerOf(world.entities[105]), "light 105");
}

// Tiles without solids leave no world solid and no group, and the entities
// are the stairs' and lights' alone: no player start.
TEST(ReferenceLevel, EmptyTilesLeaveOnlyStairsAndLights) {
    PieceLog log;
    // Hands the state back with an empty PieceSet and logs nothing, so the stair and light markers
    // count from 0.
    const TilePieces emptyTiles = [](bool, bool, Walls, Corners, Vec3) -> PieceAction {
        return [](GeneratorState state) { return std::pair{state, PieceSet{}}; };
    };
    const testing::ListedWorld world =
        testing::listed(referenceLevel(emptyTiles, fakeStairPieces(log), fakeLightPieces(log)));
    EXPECT_TRUE(world.brushes.empty());
    EXPECT_TRUE(world.groups.empty());
    std::vector<std::string> entities;
    for (const vmf::Entity& entity : world.entities) {
        entities.push_back(markerOf(entity));
    }
    EXPECT_EQ(entities, (std::vector<std::string>{"stair 0", "stair 1", "stair 2", "stair 3", "stair 4", "stair 5",
                                                  "stair 6", "stair 7", "light 8", "light 9", "light 10",
                                                  "light 11"}));
}

// The small corridor model through the real builders: every tile has a floor
// and a ceiling, so all 94 are grouped; a tile without corners (tile 43) has
// no detail entity.
TEST(ReferenceLevel, WritesTheCorridorModelsPieces) {
    // The fixture model bound as the driver binds the real one; the checks read the written map
    // text.
    const CorridorBuilders corridors = smallCorridors();
    const std::string text = mapText(referenceLevel(corridors.tiles, corridors.stairs, corridors.lights));
    // The world block ends where the first entity begins.
    const std::size_t entities = text.find("\r\nentity{");
    ASSERT_NE(entities, std::string::npos);
    const std::string worldPart = text.substr(0, entities);
    const std::string entityPart = text.substr(entities);

    std::vector<std::string> groups;
    for (int i = 0; i < 94; ++i) {
        groups.push_back(std::to_string(i));
    }
    // Inside the world block only the group lines carry "id": one group per tile, 0 to 93.
    EXPECT_EQ(valuesOf(worldPart, "id"), groups);
    // 46 detail entities per layer, then the 8 stairs and the 4 lights.
    EXPECT_EQ(valuesOf(entityPart, "classname"), std::vector<std::string>(46 + 46 + 8 + 4, "func_detail"));

    struct Count {
        const char* material;
        std::size_t sides;
    };
    // Floor and ceiling sides appear once per tile in both layers, 94 each; their centre variants
    // appear 47 times each.
    const Count counts[] = {
        {"FIXTURE/FLOOR", 94},         {"FIXTURE/FLOOR_CENTER", 47}, {"FIXTURE/CEILING", 94},
        {"FIXTURE/CEILING_CENTER", 47}, {"FIXTURE/WALL_W", 26},       {"FIXTURE/STAIR_FLOOR", 4},
        {"FIXTURE/STAIR_MID", 4},       {"FIXTURE/STAIR_TOP", 4},     {"FIXTURE/STAIR_W", 2},
        {"FIXTURE/STAIR_S", 2},         {"FIXTURE/LIGHT_THIN_WHITE", 1}, {"FIXTURE/LIGHT_WIDE_COLD", 1},
    };
    for (const Count& c : counts) {
        SCOPED_TRACE(c.material);
        EXPECT_EQ(sidesOf(text, c.material), c.sides);
    }
    // The stairs and lights close the map, in table order.
    const std::vector<std::string> marked = markedMaterials(entityPart);
    // The last 24 marked sides are the 20 sides of the 8 stairs and the 4 sides of the lights.
    ASSERT_GE(marked.size(), 24u);
    EXPECT_EQ(std::vector<std::string>(marked.end() - 24, marked.end()),
              (std::vector<std::string>{
                  "FIXTURE/STAIR_FLOOR", "FIXTURE/STAIR_TOP", "FIXTURE/STAIR_W", "FIXTURE/STAIR_FLOOR",
                  "FIXTURE/STAIR_TOP", "FIXTURE/STAIR_E", "FIXTURE/STAIR_MID", "FIXTURE/STAIR_W",
                  "FIXTURE/STAIR_MID", "FIXTURE/STAIR_E", "FIXTURE/STAIR_FLOOR", "FIXTURE/STAIR_TOP",
                  "FIXTURE/STAIR_N", "FIXTURE/STAIR_FLOOR", "FIXTURE/STAIR_TOP", "FIXTURE/STAIR_S",
                  "FIXTURE/STAIR_MID", "FIXTURE/STAIR_N", "FIXTURE/STAIR_MID", "FIXTURE/STAIR_S",
                  "FIXTURE/LIGHT_THIN_WHITE", "FIXTURE/LIGHT_THIN_COLD", "FIXTURE/LIGHT_THIN_WARM",
                  "FIXTURE/LIGHT_WIDE_COLD"}));
}

} // namespace
} // namespace tarnwick::levels
