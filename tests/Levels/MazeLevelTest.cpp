/*
 * Checks genMaze from end to end. It reads three numbers for the start column, the start row and
 * the heading, then carves the grid, then reads one number per cell for its light. Each cell's
 * walls and light go to the tile and light builders, and the world is assembled with the player
 * start first. Most tests pass fake builders that record every call into a PieceLog, so walls,
 * warm lights and call order can be read back as strings; others run the small corridor model and
 * inspect the written map text. Fixed float lists pin exact mazes, while seeded TestStreams check
 * invariants, determinism and a two-thousand-square grid. Sizes below one, sizes whose count or
 * coordinates leave 32 bits, and streams that run dry must all end in a fatal message.
 */
#include "Levels/MazeLevel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "Common/TextSink.hpp"
#include "Levels/FakePieces.hpp"
#include "Levels/MazeTestSupport.hpp"
#include "Levels/SmallCorridors.hpp"
#include "Support/Listed.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

// Sits just below the 0.25 threshold. As a light number it still makes the light warm, and as the
// third number it still gives heading 0.
constexpr float belowQuarter = 0.25f - 0x1p-24f;

// The builders are called again whenever the world's lists are walked, so
// the log lives apart from the maze and grows with every walk.
struct Maze {
    vmf::World world;
    // Held on the heap, so its address stays the same when the Maze is returned from runMaze. The
    // log the builders were given is then the one the test reads.
    std::shared_ptr<PieceLog> log = std::make_shared<PieceLog>();
    // How many numbers genMaze took from the stream; it is compared with the list length so that
    // no number is left over or missing.
    std::size_t taken;
};

// FixedFloats hands out the numbers in order. taken is read only after genMaze returns, so it
// counts every number the maze used. groupTiles decides whether the fake tile pieces carry editor
// groups.
Maze runMaze(int32_t cellsW, int32_t cellsL, std::vector<float> numbers, bool groupTiles = false) {
    Maze maze;
    FixedFloats stream(std::move(numbers));
    maze.world = genMaze(fakeTilePieces(*maze.log, groupTiles), fakeLightPieces(*maze.log), cellsW, cellsL, stream);
    maze.taken = stream.taken();
    return maze;
}

std::vector<PieceCall> callsOf(const PieceLog& log, const std::string& kind) {
    // Keeps the calls of one kind in the order the builders were called.
    std::vector<PieceCall> calls;
    for (const PieceCall& call : log) {
        if (call.kind == kind) {
            calls.push_back(call);
        }
    }
    return calls;
}

// "W E N S" wall flags of every tile, in cell order.
std::vector<std::string> wallsOf(const PieceLog& log) {
    std::vector<std::string> walls;
    for (const PieceCall& tile : callsOf(log, "tile")) {
        // Characters 3 to 6 of a tile's flags are its four wall flags; other tests check the first
        // two and the last four.
        walls.push_back(tile.flags.substr(3, 4));
    }
    return walls;
}

std::string warmLightsOf(const PieceLog& log) {
    std::string warm;
    for (const PieceCall& light : callsOf(log, "light")) {
        // A light must have flags 0 and 3 false and exactly one of 1 and 2 set. Flag 2 is read as
        // warm, so the result holds one 'T' or 'F' per cell.
        EXPECT_EQ(light.flags[0], 'F');
        EXPECT_EQ(light.flags[3], 'F');
        EXPECT_NE(light.flags[1], light.flags[2]) << "exactly one thin light";
        warm += light.flags[2];
    }
    return warm;
}

vmf::Entity playerStartOf(const vmf::World& world) {
    // The player start is the world's first entity, as the assembly test below checks.
    return common::elementsOf(world.entities).at(0);
}

TEST(MazeLevel, CarvesSmallMazesFromFixedStreams) {
    struct Case {
        const char* name;
        int32_t cellsW;
        int32_t cellsL;
        std::vector<float> numbers; // r1, r2, r3, walk, lights
        Vec3 playerOrigin;
        float heading;
        std::vector<std::string> walls; // W E N S per cell
        std::string warm;               // per cell
    };
    // Each list holds r1, r2 and r3, then cells - 1 walk numbers, then one light number per cell;
    // a light number below 0.25 is warm. The start is at column floor(r1 * cellsW) and row
    // floor(r2 * cellsL), with heading 90 per quarter of r3. For 2 x 2, r1 0.2 and r2 0.3 pick
    // cell (0, 0): x = -256 + 128 = -128 and y = -(-256 + 128) = 128. Its lights 0.0, 0.75,
    // belowQuarter and 0.25 give TFTF.
    const Case cases[] = {
        {"1 x 1", 1, 1, {0.9f, 0.9f, 0.3f, 0.1f}, {128, -128, 16}, 90, {"TTTT"}, "T"},
        // Start in cell 1; the one step opens its edge to cell 0.
        {"2 x 1", 2, 1, {0.5f, 0.7f, 0.5f, 0.99f, 0.25f, 0.2f}, {128, -128, 16}, 180, {"TFTT", "FTTT"}, "FT"},
        // Start in cell 1, enters 2 and then 0.
        {"1 x 3",
         1,
         3,
         {0.999f, 0.4f, 0.8f, 0.6f, 0.0f, 0.1f, 0.5f, 0.24f},
         {128, -128, 16},
         270,
         {"TTTF", "TTFF", "TTFT"},
         "TFT"},
        // The walk's worked example: passages 0-2, 2-3, 0-1.
        {"2 x 2",
         2,
         2,
         {0.2f, 0.3f, 0.0f, 0.75f, 0.25f, 0.5f, 0.0f, 0.75f, belowQuarter, 0.25f},
         {-128, 128, 16},
         0,
         {"TFTF", "FTTT", "TFFT", "FTTT"},
         "TFTF"},
        // From the centre: passages 4-3, 4-7, 3-6, 3-0, 4-1, 7-8, 4-5, 1-2.
        {"3 x 3",
         3,
         3,
         {0.5f, 0.5f, 0.25f, 0.0f, 0.99f, 0.5f, 0.25f, 0.75f, 0.4f, 0.7f, 0.5f, 0.1f, 0.3f, 0.0f, 0.9f, 0.24f, 0.25f,
          0.6f, 0.05f, 0.999f},
         {128, -128, 16},
         90,
         {"TTTF", "TFTF", "FTTT", "TFFF", "FFFF", "FTTT", "TTFT", "TFFT", "FTTT"},
         "TFTFTFFTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Maze maze = runMaze(c.cellsW, c.cellsL, c.numbers);
        // Equal counts mean the maze took exactly the numbers listed.
        EXPECT_EQ(maze.taken, c.numbers.size());
        EXPECT_EQ(wallsOf(*maze.log), c.walls);
        EXPECT_EQ(warmLightsOf(*maze.log), c.warm);
        const vmf::Entity start = playerStartOf(maze.world);
        // The player start carries only a classname, an origin and angles, with no connections,
        // brushes or editor data.
        ASSERT_EQ(start.properties.size(), 3u);
        EXPECT_EQ(vmf::eString(start.properties[0]), "info_player_start");
        EXPECT_EQ(vmf::eKey(start.properties[1]), "origin");
        EXPECT_EQ(vmf::eVec3(start.properties[1]), c.playerOrigin);
        EXPECT_EQ(vmf::eKey(start.properties[2]), "angles");
        EXPECT_EQ(vmf::eVec3(start.properties[2]), (Vec3{0, c.heading, 0}));
        EXPECT_TRUE(start.connections.empty());
        EXPECT_TRUE(start.brushes.empty());
        EXPECT_FALSE(start.editor.has_value());
    }
}

// Tile then light for every cell, both at the cell's origin; every tile has
// its floor and ceiling centres and all four corners.
TEST(MazeLevel, LaysTileAndLightPerCellAtTheGridOffsets) {
    struct Case {
        int32_t cellsW;
        int32_t cellsL;
        float xOffset;
        float zOffset;
    };
    // The offsets are -256 * floor(cells / 2) on each axis, so 4 x 3 gives x -512 and z -256. Each
    // cell adds 256 per column and per row.
    const Case cases[] = {{1, 1, 0, 0}, {2, 1, -256, 0}, {3, 2, -256, -256}, {4, 3, -512, -256}, {1, 4, 0, -512},
                          {5, 5, -512, -512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellsW) + " x " + std::to_string(c.cellsL));
        TestStream stream(7);
        PieceLog log;
        genMaze(fakeTilePieces(log, false), fakeLightPieces(log), c.cellsW, c.cellsL, stream);
        const auto cells = static_cast<std::size_t>(c.cellsW * c.cellsL);
        // Exactly one tile and one light per cell, and nothing else.
        ASSERT_EQ(log.size(), 2 * cells);
        for (std::size_t i = 0; i < cells; ++i) {
            // Builders get (x, 0, z) in grid terms, while the player start puts the row axis,
            // negated, into its y.
            const Vec3 origin{c.xOffset + static_cast<float>(256 * (i % static_cast<std::size_t>(c.cellsW))), 0,
                              c.zOffset + static_cast<float>(256 * (i / static_cast<std::size_t>(c.cellsW)))};
            EXPECT_EQ(log[2 * i].kind, "tile") << i;
            EXPECT_EQ(log[2 * i].flags.substr(0, 2), "TT") << i;
            EXPECT_EQ(log[2 * i].flags.substr(8), "TTTT") << i;
            EXPECT_EQ(log[2 * i].origin, origin) << i;
            EXPECT_EQ(log[2 * i + 1].kind, "light") << i;
            EXPECT_EQ(log[2 * i + 1].origin, origin) << i;
        }
    }
}

TEST(MazeLevel, HeadingIsAQuarterTurnPerQuarterOfTheThirdNumber) {
    struct Case {
        float r3;
        float heading;
    };
    // Each quarter of r3 turns the start by a further 90 degrees. Values just under 0.25 and 0.5
    // stay in the lower quarter, and the largest stream value gives 270.
    const Case cases[] = {{0.0f, 0},         {belowQuarter, 0},    {0.25f, 90}, {0.5f - 0x1p-24f, 90},
                          {0.5f, 180},       {0.75f, 270},         {largestStreamValue, 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r3);
        // A 1 x 1 maze takes r1, r2, r3 and one light number, with no walk numbers.
        const Maze maze = runMaze(1, 1, {0.0f, 0.0f, c.r3, 0.5f});
        EXPECT_EQ(vmf::eVec3(playerStartOf(maze.world).properties[2]), (Vec3{0, c.heading, 0}));
    }
}

// The start column is floor(r1 * cellsW) of the exact product.
TEST(MazeLevel, StartCellPickIsExact) {
    struct Case {
        const char* name;
        int32_t cellsW;
        int32_t cellsL;
        float r1;
        float r2;
        Vec3 playerOrigin;
    };
    // For 31 x 1 the column offset is -256 * 15 = -3840, so column 1 puts the start at -3840 + 256
    // + 128. For 5 x 4 both offsets are -512: zero picks cell (0, 0), and the largest value picks
    // column 4 and row 3.
    const Case cases[] = {
        // 31 r1 = 2 - 2^-24 picks column 1; a float product would give 2.
        {"exact product", 31, 1, streamValue(((1u << 25) - 1) / 31), 0.0f, {-3840 + 384, -128, 16}},
        {"first cells", 5, 4, 0.0f, 0.0f, {-512 + 128, -(-512 + 128), 16}},
        {"last cells", 5, 4, largestStreamValue, largestStreamValue, {-512 + 1024 + 128, -(-512 + 768 + 128), 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> numbers{c.r1, c.r2, 0.0f};
        // Zeros for the walk and the lights. 2 * cells is one more than these need, and the
        // leftover is not checked here.
        numbers.resize(numbers.size() + static_cast<std::size_t>(2 * c.cellsW * c.cellsL), 0.0f);
        const Maze maze = runMaze(c.cellsW, c.cellsL, numbers);
        EXPECT_EQ(vmf::eVec3(playerStartOf(maze.world).properties[1]), c.playerOrigin);
    }
}

// Border walls stand, neighbours agree, and the open walls join all cells
// by exactly cellsW * cellsL - 1 passages.
TEST(MazeLevel, WallsFollowASpanningTree) {
    const std::pair<int32_t, int32_t> sizes[] = {{1, 9}, {9, 1}, {6, 6}, {13, 7}};
    for (const auto& [w, l] : sizes) {
        for (uint64_t seed = 0; seed < 4; ++seed) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(l) + ", seed " + std::to_string(seed));
            TestStream stream(seed, seed == 3);
            PieceLog log;
            genMaze(fakeTilePieces(log, false), fakeLightPieces(log), w, l, stream);
            // Three start numbers, cells - 1 for the walk and one per light: 6 x 6 takes 3 + 72 -
            // 1 = 74.
            EXPECT_EQ(stream.taken(), static_cast<std::size_t>(3 + 2 * w * l - 1));
            const std::vector<std::string> walls = wallsOf(log);
            ASSERT_EQ(walls.size(), static_cast<std::size_t>(w * l));
            // A union-find over cells: each parent starts as the cell itself, and root follows
            // links up to the representative.
            std::vector<int32_t> parent(walls.size());
            std::iota(parent.begin(), parent.end(), 0);
            const auto root = [&parent](int32_t c) {
                while (parent[static_cast<std::size_t>(c)] != c) {
                    c = parent[static_cast<std::size_t>(c)];
                }
                return c;
            };
            int passages = 0;
            for (int32_t c = 0; c < w * l; ++c) {
                const int32_t x = c % w;
                const int32_t z = c / w;
                const std::string& cell = walls[static_cast<std::size_t>(c)];
                // 'T' means the wall stands, and every side on the border must stand.
                EXPECT_TRUE(x > 0 || cell[0] == 'T') << c;
                EXPECT_TRUE(x < w - 1 || cell[1] == 'T') << c;
                EXPECT_TRUE(z > 0 || cell[2] == 'T') << c;
                EXPECT_TRUE(z < l - 1 || cell[3] == 'T') << c;
                // A cell's east wall is its right neighbour's west wall, so the flags must agree;
                // the same holds for south against the cell below.
                if (x < w - 1) {
                    EXPECT_EQ(cell[1], walls[static_cast<std::size_t>(c + 1)][0]) << c;
                }
                if (z < l - 1) {
                    EXPECT_EQ(cell[3], walls[static_cast<std::size_t>(c + w)][2]) << c;
                }
                // Only east and south openings are followed, so each shared wall counts once; -1
                // marks a direction with no passage.
                for (const int32_t n : {x < w - 1 && cell[1] == 'F' ? c + 1 : -1, z < l - 1 && cell[3] == 'F' ? c + w : -1}) {
                    if (n >= 0) {
                        ++passages;
                        parent[static_cast<std::size_t>(root(c))] = root(n);
                    }
                }
            }
            // w * l - 1 passages that join all cells under one root cannot form a cycle, so the
            // open walls form a spanning tree.
            EXPECT_EQ(passages, w * l - 1);
            for (int32_t c = 0; c < w * l; ++c) {
                EXPECT_EQ(root(c), root(0)) << c;
            }
        }
    }
}

// Solids and entities in action order behind the player start; the tiles'
// groups are 0 .. n - 1 in action order.
TEST(MazeLevel, AssemblesTheWorldInActionOrder) {
    struct Case {
        bool groupTiles;
        std::vector<int32_t> groups;
    };
    const Case cases[] = {{true, {0, 1, 2, 3}}, {false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupTiles ? "grouped tiles" : "ungrouped tiles");
        // The fake pieces are marked with their kind and their place in the log, so tiles take
        // even numbers and lights odd ones.
        const testing::ListedWorld world =
            testing::listed(runMaze(2, 2, {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f}, c.groupTiles).world);
        std::vector<std::string> solids;
        for (const vmf::Brush& brush : world.brushes) {
            solids.push_back(markerOf(brush));
            EXPECT_EQ(brush.editor.has_value(), c.groupTiles);
            if (brush.editor) {
                // Tiles take every other log entry, so group id g belongs to the tile marked 2 *
                // g, and four cells give groups 0 to 3.
                EXPECT_EQ("tile " + std::to_string(2 * brush.editor->groupid), markerOf(brush));
            }
        }
        EXPECT_EQ(solids, (std::vector<std::string>{"tile 0", "tile 2", "tile 4", "tile 6"}));
        std::vector<std::string> entities;
        for (const vmf::Entity& entity : world.entities) {
            entities.push_back(markerOf(entity));
        }
        // The player start comes first, then each cell's tile and light entities in the order they
        // were called.
        EXPECT_EQ(entities, (std::vector<std::string>{"info_player_start", "tile 0", "light 1", "tile 2", "light 3",
                                                      "tile 4", "light 5", "tile 6", "light 7"}));
        std::vector<int32_t> groups;
        for (const vmf::Group& group : world.groups) {
            groups.push_back(group.id);
            EXPECT_FALSE(group.extra.has_value());
        }
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(MazeLevel, SameStreamGivesTheSameMap) {
    // Each call rebuilds the log and the world from scratch. The same seed must print the same VMF
    // text, and a different seed must change it.
    const auto text = [](uint64_t seed) {
        TestStream stream(seed);
        PieceLog log;
        StringSink sink;
        vmf::showsWorld(genMaze(fakeTilePieces(log, true), fakeLightPieces(log), 7, 5, stream), sink);
        return sink.text();
    };
    EXPECT_EQ(text(11), text(11));
    EXPECT_NE(text(11), text(12));
}

TEST(MazeLevel, RefusesSizesBelowOne) {
    const std::pair<int32_t, int32_t> sizes[] = {{0, 3}, {3, 0}, {0, 0}, {-1, 5}, {5, -1}, {INT32_MIN, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        // Three numbers are enough to reach the size check, because a short stream is reported
        // before the size is, as the 0 x 0 case below shows.
        EXPECT_EQ(fatalText([&] { runMaze(size.first, size.second, {0.5f, 0.5f, 0.5f}); }),
                  "\"cellsW and cellsL must both be >= 1.\"");
    }
}

// Cell counts and coordinates must fit 32 bits; the largest coordinate is
// the player start's 256 * (cells - 1) + 128.
TEST(MazeLevel, RefusesSizesBeyondThirtyTwoBits) {
    struct Case {
        int32_t cellsW;
        int32_t cellsL;
        const char* message;
    };
    // 70000 squared is about 4.9 billion, past 2^31 - 1, and 8388608 * 256 is exactly 2^31.
    // 8388609 cells fit as a count, but the largest coordinate 256 * 8388608 + 128 is 2^31 + 128,
    // so either side alone can be too large.
    const Case cases[] = {
        {70000, 70000,
         "\"cellsW = 70000 and cellsL = 70000 are too large: the cell count and the coordinates must fit in 32 "
         "bits.\""},
        {8388608, 256,
         "\"cellsW = 8388608 and cellsL = 256 are too large: the cell count and the coordinates must fit in 32 "
         "bits.\""},
        {8388609, 1,
         "\"cellsW = 8388609 and cellsL = 1 are too large: the cell count and the coordinates must fit in 32 "
         "bits.\""},
        {1, 8388609,
         "\"cellsW = 1 and cellsL = 8388609 are too large: the cell count and the coordinates must fit in 32 "
         "bits.\""},
        {INT32_MAX, INT32_MAX,
         "\"cellsW = 2147483647 and cellsL = 2147483647 are too large: the cell count and the coordinates must fit "
         "in 32 bits.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellsW) + " x " + std::to_string(c.cellsL));
        EXPECT_EQ(fatalText([&] { runMaze(c.cellsW, c.cellsL, {0.5f, 0.5f, 0.5f}); }), c.message);
    }
}

TEST(MazeLevel, AStreamThatEndsIsFatal) {
    struct Case {
        const char* name;
        int32_t cellsW;
        int32_t cellsL;
        std::vector<float> numbers;
        const char* message;
    };
    // A 2 x 2 walk needs three numbers and gets one. A 2 x 1 maze needs two light numbers after
    // its one walk number and gets one.
    const Case cases[] = {
        {"two numbers", 3, 3, {0.1f, 0.2f}, "genMaze: the stream of random numbers holds fewer than three numbers"},
        {"stream before size", 0, 0, {}, "genMaze: the stream of random numbers holds fewer than three numbers"},
        {"during the walk", 2, 2, {0.0f, 0.0f, 0.0f, 0.5f},
         "Random tree walk: the stream of random numbers ended before the walk"},
        {"during the lights", 2, 1, {0.0f, 0.0f, 0.0f, 0.5f, 0.5f},
         "genMaze: the stream of random numbers ended before the maze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { runMaze(c.cellsW, c.cellsL, c.numbers); }), c.message);
    }
}

// The small corridor model through the real builders: per cell, in order,
// the floor, the floor centre, the standing walls W E N S, the ceiling and
// its centre as world solids of the cell's group, then the corners' detail
// entity in that group and the light's detail entity.
TEST(MazeLevel, WritesTheCorridorModelsPiecesPerCell) {
    const CorridorBuilders corridors = smallCorridors();
    // The same stream as the 3 x 3 case above, so the walls and warm lights are the strings below.
    FixedFloats stream({0.5f, 0.5f, 0.25f, 0.0f, 0.99f, 0.5f, 0.25f, 0.75f, 0.4f, 0.7f, 0.5f, 0.1f, 0.3f, 0.0f, 0.9f,
                        0.24f, 0.25f, 0.6f, 0.05f, 0.999f});
    const std::string text = mapText(genMaze(corridors.tiles, corridors.lights, 3, 3, stream));
    const std::vector<std::string> walls{"TTTF", "TFTF", "FTTT", "TFFF", "FFFF", "FTTT", "TTFT", "TFFT", "FTTT"};
    const std::string warm = "TFTFTFFTF";
    // Wall materials in W E N S order, matching the flag positions.
    const char* wallMaterials[] = {"FIXTURE/WALL_W", "FIXTURE/WALL_E", "FIXTURE/WALL_N", "FIXTURE/WALL_S"};

    std::vector<std::string> worldMaterials;
    std::vector<std::string> worldGroups;
    std::vector<std::string> entityMaterials;
    // Builds the expected output cell by cell. Only walls marked 'T' stand and get a solid, all of
    // a tile's solids carry the cell's group, and each cell adds four corners and one thin light,
    // warm or cold.
    for (std::size_t c = 0; c < walls.size(); ++c) {
        std::vector<std::string> tile{"FIXTURE/FLOOR", "FIXTURE/FLOOR_CENTER"};
        for (std::size_t j = 0; j < 4; ++j) {
            if (walls[c][j] == 'T') {
                tile.push_back(wallMaterials[j]);
            }
        }
        tile.push_back("FIXTURE/CEILING");
        tile.push_back("FIXTURE/CEILING_CENTER");
        worldMaterials.insert(worldMaterials.end(), tile.begin(), tile.end());
        worldGroups.insert(worldGroups.end(), tile.size(), std::to_string(c));
        for (const char* corner : {"FIXTURE/CORNER_NW", "FIXTURE/CORNER_SW", "FIXTURE/CORNER_NE", "FIXTURE/CORNER_SE"}) {
            entityMaterials.push_back(corner);
        }
        entityMaterials.push_back(warm[c] == 'T' ? "FIXTURE/LIGHT_THIN_WARM" : "FIXTURE/LIGHT_THIN_COLD");
    }
    // Entities follow every world solid, so the first entity block splits the text; the text uses
    // CRLF line ends.
    const std::size_t entities = text.find("\r\nentity{");
    ASSERT_NE(entities, std::string::npos);
    const std::string worldPart = text.substr(0, entities);
    const std::string entityPart = text.substr(entities);
    EXPECT_EQ(markedMaterials(worldPart), worldMaterials);
    // Cut before the group blocks, so only the solids' groupid keys are counted.
    EXPECT_EQ(valuesOf(worldPart.substr(0, worldPart.find("\r\ngroup{")), "groupid"), worldGroups);
    EXPECT_EQ(markedMaterials(entityPart), entityMaterials);
    std::vector<std::string> detailGroups;
    for (std::size_t c = 0; c < walls.size(); ++c) {
        detailGroups.push_back(std::to_string(c));
    }
    // One groupid per cell in the entity part: the corners' detail entity is grouped, but neither
    // the light's detail entity nor the player start is.
    EXPECT_EQ(valuesOf(entityPart, "groupid"), detailGroups);
    // Nine group blocks; the one with id 8 closes right after its id.
    EXPECT_EQ(occurrences(worldPart, "\r\ngroup{\r\n\"id\" \""), 9u);
    EXPECT_NE(worldPart.find("\r\ngroup{\r\n\"id\" \"8\"}"), std::string::npos);
    // The entity part opens with the player start at cell (1, 1) facing 90, followed directly by
    // the first func_detail.
    EXPECT_EQ(entityPart.find("\r\nentity{\r\n\"classname\" \"info_player_start\"\r\n\"origin\" \"128 -128 16\"\r\n"
                              "\"angles\" \"0 90 0\"}\r\nentity{\r\n\"classname\" \"func_detail\""),
              0u);
}

TEST(MazeLevel, SameStreamWritesTheSameBytes) {
    const CorridorBuilders corridors = smallCorridors();
    const auto text = [&corridors](uint64_t seed) {
        TestStream stream(seed);
        return mapText(genMaze(corridors.tiles, corridors.lights, 6, 4, stream));
    };
    const std::string first = text(5);
    EXPECT_EQ(first, text(5));
    EXPECT_NE(first, text(6));
}

// Two thousand cells square: no recursion, flat arrays. Pieces without
// solids keep the world to the player start; the walls still have to form a
// spanning tree.
TEST(MazeLevel, GeneratesTwoThousandSquare) {
    // Four million cells. The fake builders make no pieces, so only the walls they are given are
    // kept.
    constexpr int32_t side = 2000;
    TestStream stream(2024);
    // One byte per cell for an open east wall and one for an open south wall, indexed by call
    // order, which the tests above show is cell order.
    std::vector<uint8_t> openEast(static_cast<std::size_t>(side) * side);
    std::vector<uint8_t> openSouth(openEast.size());
    std::size_t cell = 0;
    std::size_t passages = 0;
    // Recorded as genMaze runs the actions; walking the world makes them again.
    const TilePieces tiles = [&](bool, bool, Walls walls, Corners, Vec3) -> PieceAction {
        // Only the first pass fills the arrays; later calls made while walking the world still
        // advance cell but are ignored.
        if (cell < openEast.size()) {
            openEast[cell] = walls.wallE ? 0 : 1;
            openSouth[cell] = walls.wallS ? 0 : 1;
            passages += (walls.wallE ? 0 : 1) + (walls.wallS ? 0 : 1);
        }
        ++cell;
        // An action that returns the state unchanged together with an empty piece set.
        return [](GeneratorState state) { return std::pair{state, PieceSet{}}; };
    };
    const LightPieces lights = [](bool, bool, bool, bool, Vec3) -> PieceAction {
        return [](GeneratorState state) { return std::pair{state, PieceSet{}}; };
    };
    const vmf::World world = genMaze(tiles, lights, side, side, stream);
    // 3 + 2 * 4,000,000 - 1 = 8,000,002 numbers.
    EXPECT_EQ(stream.taken(), static_cast<std::size_t>(3 + 2 * side * side - 1));
    // East and south openings count each passage once, so a spanning tree has 3,999,999 of them.
    EXPECT_EQ(passages, static_cast<std::size_t>(side) * side - 1);
    // Only the player start remains, since no builder made an entity.
    EXPECT_EQ(common::elementsOf(world.entities).size(), 1u);

    // Every cell reachable from cell 0 through the open walls.
    std::vector<uint8_t> reached(openEast.size(), 0);
    // An explicit stack rather than recursion keeps the depth of the search off the call stack.
    std::vector<int32_t> todo{0};
    reached[0] = 1;
    while (!todo.empty()) {
        const int32_t c = todo.back();
        todo.pop_back();
        const int32_t x = c % side;
        const auto visit = [&](int32_t n) {
            if (reached[static_cast<std::size_t>(n)] == 0) {
                reached[static_cast<std::size_t>(n)] = 1;
                todo.push_back(n);
            }
        };
        // East and south steps rely on the border walls standing, which keeps openEast at 0 in the
        // last column and openSouth at 0 in the last row.
        if (openEast[static_cast<std::size_t>(c)] != 0) visit(c + 1);
        if (openSouth[static_cast<std::size_t>(c)] != 0) visit(c + side);
        // West and north read the neighbour's east and south flags, with guards that keep both
        // steps on the grid.
        if (x > 0 && openEast[static_cast<std::size_t>(c - 1)] != 0) visit(c - 1);
        if (c >= side && openSouth[static_cast<std::size_t>(c - side)] != 0) visit(c - side);
    }
    // Every byte set means every cell was reached.
    EXPECT_EQ(std::count(reached.begin(), reached.end(), uint8_t{1}), static_cast<std::ptrdiff_t>(reached.size()));
}

} // namespace
} // namespace tarnwick::levels
