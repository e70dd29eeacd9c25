/*
 * Checks lifeLevel by driving it with recording tile, light and cell builders: where it asks for
 * each piece, how it passes the generator state through their actions, how it orders world solids
 * and entities with the player start last, and that bad sizes are refused before any builder is
 * called. Writing the built world with showsWorld shows which fault comes first, and that the
 * cells' entities and wrap flags are left until the writer reaches them. The Recorder keeps every
 * call and run in vectors that the tests read back.
 */
#include "Levels/LifeLevel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/TextSink.hpp"
#include "Support/Listed.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

using vmf::Brush;
using vmf::Entity;

// Arguments of one tile builder call, kept so tests can check walls, corners, layer and origin.
struct TileCall {
    bool floorCenterTiles;
    bool ceilingCenterTiles;
    Walls walls;
    Corners corners;
    Vec3 origin;
};

// Arguments of one light builder call.
struct LightCall {
    bool thinWhite;
    bool thinCold;
    bool thinWarm;
    bool wideCold;
    Vec3 origin;
};

// Arguments of one cell builder call; the wrap source is not kept, only passed on to the action.
struct CellCall {
    int32_t cellsW;
    int32_t cellsL;
    float cellSize;
    Vec3 gridOrigin;
};

// An entity holding only a classname, so tests can tell pieces apart by their first property.
Entity marker(const std::string& name) {
    return Entity{{vmf::EPString{"classname", name}}, {}, {}};
}

// Reads the first property, which marker sets to the classname.
std::string classname(const Entity& entity) {
    return vmf::eString(entity.properties.at(0));
}

// Shared so that a brush can carry the error the writer raises when it reaches it.
std::shared_ptr<const FatalError> fault(const char* text) {
    return std::make_shared<const FatalError>(text);
}

// Piece builders that record what they are asked for and, when their
// actions run, the state each action receives. Every tile gives one world
// solid and one entity; a tile whose number is in `grouped` forms a group.
// Faults can be planted in any piece's solids. Like the real cell builder,
// the cell action makes its entities, and reads the wrap flags, only when
// they are walked.
struct Recorder {
    std::vector<TileCall> tiles;
    std::vector<LightCall> lights;
    std::vector<CellCall> cells;
    std::vector<std::string> runs; // "tile 3 (0, 1)" as each action runs
    std::vector<int> grouped;
    // -1 plants no fault; any other value plants one in the tile or light of that number.
    int tileWorldFault = -1;
    int tileWorldNaN = -1;
    int tileEntityFault = -1;
    int lightEntityFault = -1;
    bool cellEntityFault = false;
    // When false, the cell action never calls its wrap source, so reads stays 0.
    bool cellReadsWrap = false;
    // Counts walks of the cells' produced list; 0 shows the writer stopped before the cells.
    int cellEntitiesMade = 0;

    // The level makes its pieces again whenever its lists are walked: every
    // call is recorded, and a piece keeps the number of its first call, found
    // by its origin, which no two tiles (or lights) share.
    template <class Call>
    static size_t number(std::vector<Call>& calls, const Call& call) {
        size_t first = 0;
        while (first < calls.size() && !(calls[first].origin == call.origin)) {
            ++first;
        }
        calls.push_back(call);
        return first;
    }

    static std::string ran(const std::string& what, size_t index, GeneratorState s) {
        return what + " " + std::to_string(index) + " (" + std::to_string(s.first) + ", " + std::to_string(s.second) +
               ")";
    }

    TilePieces tilePieces() {
        return [this](bool floor, bool ceiling, Walls walls, Corners corners, Vec3 origin) -> PieceAction {
            const size_t index = number(tiles, TileCall{floor, ceiling, walls, corners, origin});
            return [this, index](GeneratorState state) {
                runs.push_back(ran("tile", index, state));
                // A tile whose number is listed in grouped puts its solid in a group.
                bool group = false;
                for (int g : grouped) {
                    group = group || g == static_cast<int>(index);
                }
                // The solid's group id is the state's second counter at the moment the tile runs.
                Brush solid{{}, group ? std::optional<vmf::Editor>(vmf::Editor{state.second}) : std::nullopt};
                if (static_cast<int>(index) == tileWorldFault) {
                    solid.fault = fault("tile world fault");
                }
                if (static_cast<int>(index) == tileWorldNaN) {
                    solid.planes.push_back(vmf::nodrawPlaneT());
                    solid.planes.back().visuals.uaxis.shift = std::numeric_limits<float>::quiet_NaN();
                }
                Entity entity = marker("tile " + std::to_string(index));
                if (static_cast<int>(index) == tileEntityFault) {
                    entity.brushes.push_back(Brush{{}, std::nullopt, fault("tile entity fault")});
                }
                // Only a grouped tile advances the second counter, so group ids run 0, 1, 2 in the
                // order the grouped tiles run.
                const GeneratorState next{state.first, state.second + (group ? 1 : 0)};
                return std::pair{next, PieceSet{{solid}, {entity}}};
            };
        };
    }

    LightPieces lightPieces() {
        return [this](bool thinWhite, bool thinCold, bool thinWarm, bool wideCold, Vec3 origin) -> PieceAction {
            const size_t index = number(lights, LightCall{thinWhite, thinCold, thinWarm, wideCold, origin});
            return [this, index](GeneratorState state) {
                runs.push_back(ran("light", index, state));
                Entity entity = marker("light " + std::to_string(index));
                if (static_cast<int>(index) == lightEntityFault) {
                    entity.brushes.push_back(Brush{{}, std::nullopt, fault("light entity fault")});
                }
                // Lights give only an entity and leave the state as it was.
                return std::pair{state, PieceSet{{}, {entity}}};
            };
        };
    }

    CellPieces cellPieces() {
        return [this](int32_t cellsW, int32_t cellsL, float cellSize, WrapAroundSource wrap,
                      Vec3 gridOrigin) -> PieceAction {
            // Only the grid arguments are kept; the wrap source's use shows through the caller's
            // read count.
            cells.push_back({cellsW, cellsL, cellSize, gridOrigin});
            return [this, wrap](GeneratorState state) {
                runs.push_back(ran("cells", 0, state));
                // The entities live in a produced list, so the timer, the wrap read and the cells
                // marker happen each time the list is walked, not when the action runs.
                common::ProducedList<Entity> entities([this, wrap](const common::ProducedList<Entity>::Visit& visit) {
                    ++cellEntitiesMade;
                    visit(marker("timer"));
                    if (cellReadsWrap) {
                        wrap();
                    }
                    Entity entity = marker("cells");
                    if (cellEntityFault) {
                        entity.brushes.push_back(Brush{{}, std::nullopt, fault("cell entity fault")});
                    }
                    visit(entity);
                });
                // The state passes through unchanged, as the real cells leave it.
                return std::pair{state, PieceSet{{}, std::move(entities)}};
            };
        };
    }

    // Builds the whole level with this recorder's three builders; calls and runs land in its
    // vectors.
    vmf::World level(int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap) {
        return lifeLevel(tilePieces(), lightPieces(), cellPieces(), cellsW, cellsL, cellSize, wrap);
    }
};

std::string written(const vmf::World& world) {
    StringSink sink;
    vmf::showsWorld(world, sink);
    return sink.text();
}

// Counts every call into reads through a reference, so reads must outlive the level built with it.
WrapAroundSource unread(int& reads) {
    return [&reads] {
        ++reads;
        return WrapAround{true, true};
    };
}

TEST(LifeLevel, LaysOutTheWorkedExample) {
    Recorder r;
    int reads = 0;
    // 5 x 3 cells of 64 give a 4 x 3 tile room, as in the layout's worked example.
    const vmf::World world = r.level(5, 3, 64.0f, unread(reads));

    // Rows z = -256, 0, 256; in each the bottom layer, then the top, from
    // x = -512 to 256.
    ASSERT_EQ(r.tiles.size(), 24u);
    size_t i = 0;
    for (const float z : {-256.0f, 0.0f, 256.0f}) {
        // The floor layer is at y 0 and the ceiling layer at y 160; only floor tiles get floor
        // centre tiles, and only ceiling tiles get ceiling ones.
        for (const float y : {0.0f, 160.0f}) {
            for (const float x : {-512.0f, -256.0f, 0.0f, 256.0f}) {
                SCOPED_TRACE(i);
                EXPECT_EQ(r.tiles[i].origin, (Vec3{x, y, z}));
                EXPECT_EQ(r.tiles[i].floorCenterTiles, y == 0.0f);
                EXPECT_EQ(r.tiles[i].ceilingCenterTiles, y == 160.0f);
                ++i;
            }
        }
    }
    // One light per tile position, on the ceiling layer at y 160.
    ASSERT_EQ(r.lights.size(), 12u);
    i = 0;
    for (const float z : {-256.0f, 0.0f, 256.0f}) {
        for (const float x : {-512.0f, -256.0f, 0.0f, 256.0f}) {
            SCOPED_TRACE(i);
            const LightCall& light = r.lights[i];
            EXPECT_EQ(light.origin, (Vec3{x, 160, z}));
            EXPECT_FALSE(light.thinWhite || light.thinCold || light.thinWarm);
            EXPECT_TRUE(light.wideCold);
            ++i;
        }
    }
    // The cell builder is called once for the whole grid, with the grid origin lifeLayout
    // computes.
    ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(r.cells[0].cellsW, 5);
    EXPECT_EQ(r.cells[0].cellsL, 3);
    EXPECT_EQ(r.cells[0].cellSize, 64.0f);
    EXPECT_EQ(r.cells[0].gridOrigin, (Vec3{-160, 16, 32}));

    // The recorder was built without cellReadsWrap, so nothing reads the flags here.
    EXPECT_EQ(reads, 0);
    // The player start is the last entity, with only a classname, an origin and angles.
    const Entity start = testing::listed(world).entities.back();
    ASSERT_EQ(start.properties.size(), 3u);
    EXPECT_EQ(vmf::eString(start.properties[0]), "info_player_start");
    EXPECT_EQ(vmf::eKey(start.properties[0]), "classname");
    EXPECT_EQ(vmf::eKey(start.properties[1]), "origin");
    EXPECT_EQ(vmf::eVec3(start.properties[1]), (Vec3{0, -384, 16}));
    EXPECT_EQ(vmf::eKey(start.properties[2]), "angles");
    EXPECT_EQ(vmf::eVec3(start.properties[2]), (Vec3{0, 90, 0}));
    EXPECT_TRUE(start.connections.empty());
    EXPECT_TRUE(start.brushes.empty());
    EXPECT_FALSE(start.editor.has_value());
}

TEST(LifeLevel, PlacesRoomGridAndPlayerBySize) {
    struct SizeCase {
        const char* name;
        int32_t cellsW;
        int32_t cellsL;
        float cellSize;
        size_t tilesW;
        size_t tilesL;
        Vec3 firstTile;
        Vec3 gridOrigin;
        Vec3 playerOrigin;
    };
    const float third = 85.33333587646484375f;
    const SizeCase cases[] = {
        {"worked example", 5, 3, 64.0f, 4, 3, {-512, 0, -256}, {-160, 16, 32}, {0, -384, 16}},
        {"smallest level", 1, 1, 1.0f, 3, 3, {-256, 0, -256}, {127.5f, 16, 127.5f}, {128, -384, 16}},
        {"axes round apart", 3, 3, third, 3, 4, {-256, 0, -512}, {-0.000003814697265625f, 16, -128}, {128, -384, 16}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        int reads = 0;
        const vmf::World world = r.level(c.cellsW, c.cellsL, c.cellSize, unread(reads));
        // Two layers of tiles and one light per position.
        ASSERT_EQ(r.tiles.size(), 2 * c.tilesW * c.tilesL);
        ASSERT_EQ(r.lights.size(), c.tilesW * c.tilesL);
        EXPECT_EQ(r.tiles.front().origin, c.firstTile);
        // The last tile: the top layer's south-east corner.
        EXPECT_EQ(r.tiles.back().origin, (Vec3{c.firstTile[0] + 256.0f * static_cast<float>(c.tilesW - 1), 160,
                                               c.firstTile[2] + 256.0f * static_cast<float>(c.tilesL - 1)}));
        // A row of lights spans the columns.
        EXPECT_EQ(r.lights[c.tilesW - 1].origin, (Vec3{c.firstTile[0] + 256.0f * static_cast<float>(c.tilesW - 1), 160,
                                                       c.firstTile[2]}));
        // The next light starts the second row 256 further along z, so lights go along x first,
        // then z.
        EXPECT_EQ(r.lights[c.tilesW].origin, (Vec3{c.firstTile[0], 160, c.firstTile[2] + 256.0f}));
        ASSERT_EQ(r.cells.size(), 1u);
        EXPECT_EQ(r.cells[0].cellsW, c.cellsW);
        EXPECT_EQ(r.cells[0].cellsL, c.cellsL);
        EXPECT_EQ(r.cells[0].cellSize, c.cellSize);
        EXPECT_EQ(r.cells[0].gridOrigin, c.gridOrigin);
        EXPECT_EQ(vmf::eVec3(testing::listed(world).entities.back().properties.at(1)), c.playerOrigin);
    }
}

TEST(LifeLevel, WallsTheBorderOfTheRoom) {
    Recorder r;
    int reads = 0;
    r.level(1, 1, 1.0f, unread(reads));
    // A 1 x 1 cell gives a 3 x 3 room, so 18 tiles in two layers.
    ASSERT_EQ(r.tiles.size(), 18u);
    // Row 0, bottom layer: tiles 0 to 2; row 1, bottom layer: tiles 6 to 8.
    const TileCall& northWest = r.tiles[0];
    EXPECT_TRUE(northWest.walls.wallW && northWest.walls.wallN);
    EXPECT_FALSE(northWest.walls.wallE || northWest.walls.wallS);
    // The corner tile has both its walls and three corner flags; only the south-east corner,
    // opposite it, is off.
    EXPECT_TRUE(northWest.corners.cornerNW && northWest.corners.cornerSW && northWest.corners.cornerNE);
    EXPECT_FALSE(northWest.corners.cornerSE);
    const TileCall& north = r.tiles[1];
    EXPECT_TRUE(north.walls.wallN);
    EXPECT_FALSE(north.walls.wallW || north.walls.wallE || north.walls.wallS);
    EXPECT_TRUE(north.corners.cornerNW && north.corners.cornerNE);
    EXPECT_FALSE(north.corners.cornerSW || north.corners.cornerSE);
    // Tile 7 is the bottom layer's centre and tile 10, the middle of row 1's top layer, the top
    // centre; both sit at x = z = 0 with no walls or corners.
    for (const size_t centre : {size_t{7}, size_t{10}}) {
        const TileCall& tile = r.tiles[centre];
        EXPECT_EQ(tile.origin[0], 0.0f);
        EXPECT_EQ(tile.origin[2], 0.0f);
        EXPECT_FALSE(tile.walls.wallW || tile.walls.wallE || tile.walls.wallN || tile.walls.wallS);
        EXPECT_FALSE(tile.corners.cornerNW || tile.corners.cornerSW || tile.corners.cornerNE || tile.corners.cornerSE);
    }
}

TEST(LifeLevel, ThreadsTheStateAndGroupsWhatTheTilesGrouped) {
    Recorder r;
    // Tiles 0, 4 and 17 each take a group id from the second counter and advance it.
    r.grouped = {0, 4, 17};
    int reads = 0;
    const vmf::World world = r.level(1, 1, 1.0f, unread(reads));
    // 18 tiles, 9 lights, then the one cell action.
    ASSERT_EQ(r.runs.size(), 18u + 9u + 1u);
    // Tile 0 runs with (0, 0) and, being grouped, hands on (0, 1); tile 4 brings it to (0, 2), and
    // tile 17, the last tile, to (0, 3), which every light and the cells receive.
    EXPECT_EQ(r.runs[0], "tile 0 (0, 0)");
    EXPECT_EQ(r.runs[1], "tile 1 (0, 1)");
    EXPECT_EQ(r.runs[5], "tile 5 (0, 2)");
    EXPECT_EQ(r.runs[17], "tile 17 (0, 2)");
    EXPECT_EQ(r.runs[18], "light 0 (0, 3)");
    EXPECT_EQ(r.runs[26], "light 8 (0, 3)");
    EXPECT_EQ(r.runs[27], "cells 0 (0, 3)");
    const std::vector<vmf::Group> groups = common::elementsOf(world.groups);
    // One group per grouped tile, with ids 0, 1, 2 taken from the counter.
    ASSERT_EQ(groups.size(), 3u);
    for (int32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(groups[static_cast<size_t>(id)].id, id);
        EXPECT_FALSE(groups[static_cast<size_t>(id)].extra.has_value());
    }

    Recorder ungrouped;
    // Without grouped tiles the level has no groups at all.
    EXPECT_TRUE(common::elementsOf(ungrouped.level(1, 1, 1.0f, unread(reads)).groups).empty());
}

TEST(LifeLevel, CollectsSolidsAndEntitiesInActionOrderWithThePlayerLast) {
    Recorder r;
    r.grouped = {2};
    int reads = 0;
    const testing::ListedWorld world = testing::listed(r.level(1, 1, 1.0f, unread(reads)));
    // One world solid per tile, in run order.
    ASSERT_EQ(world.brushes.size(), 18u);
    EXPECT_FALSE(world.brushes[1].editor.has_value());
    ASSERT_TRUE(world.brushes[2].editor.has_value());
    // Tile 2 is the only grouped tile, so it takes id 0 from the starting state.
    EXPECT_EQ(world.brushes[2].editor->groupid, 0);
    std::vector<std::string> expected;
    for (int i = 0; i < 18; ++i) {
        expected.push_back("tile " + std::to_string(i));
    }
    for (int i = 0; i < 9; ++i) {
        expected.push_back("light " + std::to_string(i));
    }
    // The cells' produced entities come after every light, and the player start after them.
    expected.insert(expected.end(), {"timer", "cells", "info_player_start"});
    std::vector<std::string> names;
    for (const Entity& entity : world.entities) {
        names.push_back(classname(entity));
    }
    EXPECT_EQ(names, expected);
}

TEST(LifeLevel, RefusesBadSizesBeforeBuildingAnything) {
    struct BadCase {
        int32_t cellsW;
        int32_t cellsL;
        float cellSize;
        const char* message;
    };
    const char* const quoted = "\"cellsW and cellsL must both be >= 1, cellSize must be > 0.\"";
    const BadCase cases[] = {
        {0, 3, 64.0f, quoted},
        {5, -1, 64.0f, quoted},
        {5, 3, 0.0f, quoted},
        {5, 3, -0.0f, quoted},
        {5, 3, -1.0f, quoted},
        {5, 3, std::numeric_limits<float>::infinity(),
         "Game of life level of 5 x 3 cells of size Infinity: cellSize must be finite."},
        {200000, 1000, 64.0f,
         "Game of life level of 200000 x 1000 cells of size 64.0 is too large: its tile counts, tile coordinates, "
         "cell count and entity names must fit 32-bit integers."},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cellsW << " x " << c.cellsL << " of " << c.cellSize);
        Recorder r;
        // Set so that a wrap read would show in reads if a bad size got past the checks.
        r.cellReadsWrap = true;
        int reads = 0;
        EXPECT_EQ(fatalText([&] { r.level(c.cellsW, c.cellsL, c.cellSize, unread(reads)); }), c.message);
        // No builder was called, so the checks run before any piece is asked for.
        EXPECT_TRUE(r.tiles.empty());
        EXPECT_TRUE(r.lights.empty());
        EXPECT_TRUE(r.cells.empty());
        EXPECT_EQ(reads, 0);
    }
}

// The writer meets the room's faults before the first cell, where the wrap
// flags are read: world solids first, then the entities in order.
TEST(LifeLevel, RaisesTheRoomsFirstWrittenFaultBeforeTheCells) {
    struct FaultCase {
        const char* name;
        int tileWorld;
        int tileEntity;
        int lightEntity;
        const char* message;
        int tileWorldNaN = -1;
    };
    // In the NaN case the bad number sits in tile 2's world solid, so it is written, and refused,
    // before tile 4's entity fault.
    const FaultCase cases[] = {
        {"world solid", 5, -1, -1, "tile world fault"},
        {"world solids come before every entity", 17, 0, 0, "tile world fault"},
        {"tile entity", -1, 3, -1, "tile entity fault"},
        {"tile entities come before lights", -1, 17, 0, "tile entity fault"},
        {"light entity", -1, -1, 8, "light entity fault"},
        {"a number the writer refuses", -1, 4, -1,
         "VMF: The number NaN for the key \"uaxis\" can't be written into a map: it isn't finite", 2},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.tileWorldFault = c.tileWorld;
        r.tileEntityFault = c.tileEntity;
        r.lightEntityFault = c.lightEntity;
        r.tileWorldNaN = c.tileWorldNaN;
        r.cellReadsWrap = true;
        int reads = 0;
        // Building succeeds; every fault waits for the writer.
        const vmf::World world = r.level(1, 1, 1.0f, unread(reads));
        EXPECT_EQ(fatalText([&] { written(world); }), c.message);
        EXPECT_EQ(reads, 0);
        // Building the level ran every action's state step; writing stopped
        // before the cells' entities were made.
        ASSERT_GE(r.runs.size(), 18u + 9u + 1u);
        // No tile is grouped, so the cells receive the starting state (0, 0).
        EXPECT_EQ(r.runs[18 + 9], "cells 0 (0, 0)");
        EXPECT_EQ(r.cellEntitiesMade, 0);
    }
}

TEST(LifeLevel, LeavesTheCellsFaultsAndWrapFlagsToTheCellAction) {
    Recorder r;
    r.cellEntityFault = true;
    r.cellReadsWrap = true;
    int reads = 0;
    const vmf::World world = r.level(1, 1, 1.0f, unread(reads));
    // Building made no cell entities and read nothing.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(fatalText([&] { written(world); }), "cell entity fault");
    // Writing walked the cells' list once, reading the flags, before the planted fault stopped it.
    EXPECT_EQ(reads, 1);

    Recorder failing;
    failing.cellReadsWrap = true;
    // A wrap source that throws as a config lookup would; building still succeeds because the
    // cells only call it when they are written.
    const WrapAroundSource missing = []() -> WrapAround {
        throw FatalError("ConfigFile: Couldn't find an entry for the key \"life.wrapAroundX\"");
    };
    const vmf::World unwritable = failing.level(1, 1, 1.0f, missing);
    EXPECT_EQ(fatalText([&] { written(unwritable); }),
              "ConfigFile: Couldn't find an entry for the key \"life.wrapAroundX\"");
}

} // namespace
} // namespace tarnwick::levels
