/*
 * Checks the game of life cell builder against a fixture parts model: lifeCells and the CellPieces
 * from bindCellPieces place the model's golTile and golTrigger sequences at every cell origin and
 * hand the generator state back unchanged. The cells' entities are produced lazily, so the wrap
 * flags are read, and an unknown sequence fails, only when the entity list is walked by listing or
 * writing. The last test builds a whole one-cell level with smallCorridors and renders it to map
 * text to count materials and keys.
 */
#include "Levels/LifeCells.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/SmallCorridors.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "Support/Listed.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

using levelparts::Collection;
using levelparts::prepareSequence;

Collection fixtureModel() {
    // The path is built from TARNWICK_SOURCE_DIR, so the fixture is read from the source tree
    // whatever directory the test runs in.
    common::LazyText text = common::readUtf8File(TARNWICK_SOURCE_DIR "/tests/fixtures/LifeCells.parts");
    return levelparts::readLevelParts(common::readRest(text));
}

// Renders brushes to text so two brush lists compare by their written form: equal text means the
// same planes and materials as the writer shows them.
std::string solidsText(const std::vector<vmf::Brush>& brushes) {
    StringSink sink;
    for (const vmf::Brush& brush : brushes) {
        vmf::showsSolid(brush, sink);
    }
    return sink.text();
}

// Both wrap flags off; tests that need to see when the flags are read use a counting source
// instead.
WrapAroundSource noWrap() {
    return [] { return WrapAround{false, false}; };
}

TEST(LifeCells, PlacesTheModelsTileAndTriggerInEveryCell) {
    const Collection model = fixtureModel();
    const PreparedSequence golTile = prepareSequence(model, U"golTile", {});
    const PreparedSequence golTrigger = prepareSequence(model, U"golTrigger", {});
    // A 2 x 2 grid of 64-unit cells from {127.5, 16, -32}, starting from state {0, 7}.
    const auto [state, made] =
        lifeCells(golTile, golTrigger, 2, 2, 64.0f, noWrap(), {127.5f, 16, -32}, GeneratorState{0, 7});
    const testing::ListedPieces pieces = testing::listed(made);
    // Cell names start from the state's first counter, yet the state comes back unchanged.
    EXPECT_EQ(state, (GeneratorState{0, 7}));
    EXPECT_TRUE(pieces.worldSolids.empty());
    // One entity comes ahead of the cells, then 13 per cell, so the tile and trigger of cell k sit
    // at 1 + 13k + 11 and 1 + 13k + 12.
    ASSERT_EQ(pieces.entities.size(), 1u + 4u * 13u);
    // Cells go along x first: cell 1 is 64 east of cell 0 and cell 2 is 64 along z, so cell 3 is
    // at {191.5, 16, 32}.
    const Vec3 cellOrigins[] = {{127.5f, 16, -32}, {191.5f, 16, -32}, {127.5f, 16, 32}, {191.5f, 16, 32}};
    for (size_t cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        const Vec3 c = cellOrigins[cell];
        const vmf::Entity& tile = pieces.entities[1 + 13 * cell + 11];
        const vmf::Entity& trigger = pieces.entities[1 + 13 * cell + 12];
        EXPECT_EQ(vmf::eString(tile.properties.at(0)), "func_brush");
        EXPECT_EQ(vmf::eString(trigger.properties.at(0)), "trigger_multiple");
        ASSERT_EQ(tile.brushes.size(), 1u);
        ASSERT_EQ(trigger.brushes.size(), 1u);
        // Each piece equals its sequence instantiated directly at the cell origin, so placing a
        // cell is only a move to that origin.
        EXPECT_EQ(solidsText(tile.brushes), solidsText(instantiateSequence(golTile, {}, c).brushes));
        EXPECT_EQ(solidsText(trigger.brushes), solidsText(instantiateSequence(golTrigger, {}, c).brushes));
        // The fixture's tile is 32 square with its west side at the cell's
        // origin; the trigger sits 8 above it.
        ASSERT_EQ(tile.brushes[0].planes.size(), 6u);
        EXPECT_EQ(tile.brushes[0].planes[0].p0, c);
        EXPECT_EQ(tile.brushes[0].planes[3].p0, (Vec3{c[0] + 32, c[1], c[2]}));
        EXPECT_EQ(tile.brushes[0].planes[0].visuals.materialName, "DEV/DEV_MEASUREGENERIC01B");
        ASSERT_EQ(trigger.brushes[0].planes.size(), 6u);
        EXPECT_EQ(trigger.brushes[0].planes[0].p0, (Vec3{c[0], c[1] + 8, c[2]}));
        EXPECT_EQ(trigger.brushes[0].planes[0].visuals.materialName, "TOOLS/TOOLSTRIGGER");
    }
}

TEST(LifeCells, BoundCellsNameFromTheStatesFirstCounter) {
    const Collection model = fixtureModel();
    const CellPieces cellPieces =
        bindCellPieces(prepareSequence(model, U"golTile", {}), prepareSequence(model, U"golTrigger", {}));
    int reads = 0;
    const WrapAroundSource counted = [&reads] {
        ++reads;
        return WrapAround{true, false};
    };
    // Binding and calling the CellPieces only builds an action; nothing is made yet.
    const PieceAction action = cellPieces(2, 1, 64.0f, counted, {0, 16, 0});
    EXPECT_EQ(reads, 0);
    // Running the action from state {3, 9} still makes no entities; they wait in a produced list.
    const auto [state, made] = action(GeneratorState{3, 9});
    // The flags are read when the first cell's entities are made.
    EXPECT_EQ(reads, 0);
    const testing::ListedPieces pieces = testing::listed(made);
    // Listing walks the whole list once, and the flags are read once for both cells, not once per
    // cell.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(state, (GeneratorState{3, 9}));
    ASSERT_EQ(pieces.entities.size(), 27u);
    // The first cell's first name takes the state's first counter, 3.
    EXPECT_EQ(vmf::eString(pieces.entities[1].properties.at(2)), "t3");
    // T1 of cell 1 is 3 + 2 + 1; both row entries of cell 0 reach it.
    ASSERT_EQ(pieces.entities[1].connections.size(), 2u);
    // With wrap along x on and only two columns, cell 0's neighbours on either side of its row are
    // both cell 1.
    EXPECT_EQ(pieces.entities[1].connections[0].target, "t6");
    EXPECT_EQ(pieces.entities[1].connections[1].target, "t6");
}

// A model without "golTile" fails where the writer reaches the first cell's
// tile, after the flags were read and after everything written before it.
TEST(LifeCells, HoldsAMissingSequenceUntilTheFirstTileIsWritten) {
    // The model holds only golTrigger; preparing golTile and building the cells still succeed, so
    // the error has to come from writing.
    const Collection model =
        levelparts::readLevelParts(U"sequence golTrigger() { brush(T) }");
    int reads = 0;
    const WrapAroundSource counted = [&reads] {
        ++reads;
        return WrapAround{false, false};
    };
    const PieceSet pieces = lifeCells(prepareSequence(model, U"golTile", {}), prepareSequence(model, U"golTrigger", {}),
                                      1, 1, 1.0f, counted, {0, 16, 0}, GeneratorState{0, 0})
                                .second;
    // Building read no flags; the produced list has not been walked.
    EXPECT_EQ(reads, 0);
    StringSink sink;
    EXPECT_EQ(fatalText([&] {
                  pieces.entities.forEach([&sink](const vmf::Entity& entity) { vmf::showsEntity(entity, sink); });
              }),
              "unknown sequence \"golTile\"");
    EXPECT_EQ(reads, 1);
    // A name written before the tile reached the sink, but no func_brush entity did, so the
    // failure comes at the tile itself.
    EXPECT_NE(sink.text().find("\"targetname\" \"t9\""), std::string::npos);
    EXPECT_EQ(sink.text().find("func_brush"), std::string::npos);
}

// A whole level from the fixture models: every corridor piece and flag shows
// as its own material.
TEST(LifeCells, BuildAndWriteASingleCellLevel) {
    const CorridorBuilders corridors = smallCorridors();
    const Collection cells = fixtureModel();
    const CellPieces cellPieces =
        bindCellPieces(prepareSequence(cells, U"golTile", {}), prepareSequence(cells, U"golTrigger", {}));
    // One 1 x 1 cell of size 1 gives the 3 x 3 tile room of the layout's smallest level.
    const vmf::World world = lifeLevel(corridors.tiles, corridors.lights, cellPieces, 1, 1, 1.0f, noWrap());

    // Every tile has a floor and a ceiling, so all 18 form groups; the eight
    // border tiles of each layer have corner details; one light per tile.
    EXPECT_EQ(common::elementsOf(world.groups).size(), 18u);
    // 16 corner-detail entities, 9 lights, 1 + 13 cell entities, then the player start.
    EXPECT_EQ(common::elementsOf(world.entities).size(), 16u + 9u + 14u + 1u);
    const std::string text = mapText(world);
    struct Shown {
        const char* material;
        size_t sides;
    };
    const Shown shown[] = {
        {"FIXTURE/FLOOR_CENTER", 9},      {"FIXTURE/CEILING_CENTER", 9}, {"FIXTURE/WALL_W", 6},
        {"FIXTURE/WALL_S", 6},            {"FIXTURE/CORNER_NE", 10},     {"FIXTURE/LIGHT_WIDE_COLD", 9},
        {"FIXTURE/LIGHT_THIN_WARM", 0},   {"DEV/DEV_MEASUREGENERIC01B", 6}, {"TOOLS/TOOLSTRIGGER", 6},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.material);
        // A count of 0 checks that the material never appears in the map.
        EXPECT_EQ(sidesOf(text, s.material), s.sides);
    }
    // 12 names, the number one cell uses.
    EXPECT_EQ(valuesOf(text, "targetname").size(), 12u);
    EXPECT_EQ(valuesOf(text, "classname").back(), "info_player_start");
    // The player start is the last entity, at the layout's player origin for a 3 x 3 room.
    EXPECT_EQ(valuesOf(text, "origin").back(), "128 -384 16");
    EXPECT_EQ(valuesOf(text, "angles"), std::vector<std::string>{"0 90 0"});
}

} // namespace
} // namespace tarnwick::levels
