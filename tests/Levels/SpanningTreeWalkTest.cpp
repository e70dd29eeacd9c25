/*
 * Tests pickIndex, cellCandidates and startTreeWalk over grids from buildMazeGraph. The walk keeps
 * a frontier of closed edges that lead from visited cells to unvisited ones. Each step takes one
 * number, picks entry floor(n * r), opens that edge, marks its target visited and rebuilds the
 * frontier, until the frontier is empty. FixedFloats supplies listed numbers and then ends;
 * TestStream supplies seeded ones. The last two tests compare the walk with referenceWalk, both in
 * the carved cells and in the count of numbers taken.
 */
#include "Levels/SpanningTreeWalk.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "Levels/MazeTestSupport.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

// pickIndex must give the floor of the exact product n * r, even where a rounded product would
// cross an integer.
TEST(RandomPick, FormsTheProductExactly) {
    struct Case {
        const char* name;
        int64_t n;
        float r;
        int64_t expected;
    };
    const Case cases[] = {
        // 31 * r is 2 - 2^-24, which rounds to 2.0 in single precision.
        {"float product would round up", 31, streamValue(((1u << 25) - 1) / 31), 1},
        {"zero picks the first", 7, 0.0f, 0},
        {"largest picks the last", 7, largestStreamValue, 6},
        {"largest of 2^24 entries", 1 << 24, largestStreamValue, (1 << 24) - 1},
        {"largest of 2^24 - 1 entries", (1 << 24) - 1, largestStreamValue, (1 << 24) - 2},
        {"halves", 10, 0.5f, 5},
        {"one entry", 1, largestStreamValue, 0},
        // (2^30 + 1)(1 - 2^-24) = 2^30 - 63 - 2^-24, which double rounds to 2^30 - 63.
        {"double product would round up", (int64_t{1} << 30) + 1, largestStreamValue, (int64_t{1} << 30) - 64},
        {"beyond 32 bits", int64_t{1} << 35, 0.5f, int64_t{1} << 34},
        {"smallest subnormal", int64_t{1} << 39, 0x1p-149f, 0},
        {"small normal", int64_t{1} << 39, 0x1p-30f, 512},
    };
    // The other cases are exact: 2^24 * (1 - 2^-24) is 2^24 - 1; 2^39 * 2^-30 is 512; 2^39 *
    // 2^-149 is 2^-110, which floors to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickIndex(c.n, c.r), c.expected);
    }
}

TEST(RandomPick, RefusesNumbersOutsideTheUnitInterval) {
    // 1.0 is refused because the interval is half open; NaN and infinity are refused as well.
    const float bad[] = {1.0f, -0x1p-24f, 2.5f, NAN, INFINITY};
    for (const float r : bad) {
        SCOPED_TRACE(r);
        EXPECT_EQ(fatalText([&] { pickIndex(4, r); }), "Random pick: a number of the stream lies outside [0, 1)");
    }
}

TEST(SpanningTreeWalk, CandidatesSkipOpenEdgesAndVisitedTargets) {
    // Cell 4, the centre of a 3 x 3 grid, has four closed edges, in slot order to cells 3, 5, 1
    // and 7.
    const MazeGraph centre = buildMazeGraph(3, 3, 1, 1).graph;
    EXPECT_EQ(cellCandidates(centre, 4),
              (std::vector<FrontierEdge>{{4, 0, 3}, {4, 1, 5}, {4, 2, 1}, {4, 3, 7}}));

    // The edge to cell 1 is open and cell 2 is visited, so only the closed edge to unvisited cell
    // 3 remains.
    const MazeGraph graph(std::vector<MazeCell>{
        MazeCell{0, true, {MazeEdge{0, 1, true}, MazeEdge{1, 2, false}, MazeEdge{2, 3, false}}},
        MazeCell{1, false, {}},
        MazeCell{2, true, {}},
        MazeCell{3, false, {}},
    });
    EXPECT_EQ(cellCandidates(graph, 0), (std::vector<FrontierEdge>{{0, 2, 3}}));
}

TEST(SpanningTreeWalk, CarvesTheTwoByTwoExample) {
    // The frontier starts as [(0,0,1), (0,1,2)], and 0.75 picks floor(2 * 0.75) = 1, opening 0 to
    // 2. Next comes [(2,0,3), (0,0,1)], and 0.25 picks 0, opening 2 to 3. Then [(3,1,1), (0,0,1)],
    // and 0.5 picks 1, opening 0 to 1. Now (3,1,1) leads into cell 1, so the frontier empties and
    // 0.125 stays untaken.
    FixedFloats stream({0.75f, 0.25f, 0.5f, 0.125f});
    const MazeGraph carved = startTreeWalk(buildMazeGraph(2, 2, 0, 0).graph, stream);
    const std::vector<MazeCell> expected{
        MazeCell{0, true, {MazeEdge{0, 1, true}, MazeEdge{1, 2, true}}},
        MazeCell{1, true, {MazeEdge{0, 0, false}, MazeEdge{1, 3, false}}},
        MazeCell{2, true, {MazeEdge{0, 3, true}, MazeEdge{1, 0, false}}},
        MazeCell{3, true, {MazeEdge{0, 2, false}, MazeEdge{1, 1, false}}},
    };
    // Only the edge on the side the walk came from opens; the reverse edge stays closed.
    EXPECT_EQ(cellsOf(carved), expected);
    EXPECT_EQ(stream.taken(), 3u);
}

// The centre start of a 3 x 3 grid, step by step: each number picks from the
// frontier the entered cell's candidates followed by the survivors.
TEST(SpanningTreeWalk, CarvesTheThreeByThreeFromTheCentre) {
    // Eight cells remain to be entered, so all eight numbers are taken. The first, 0.0, picks cell
    // 4's edge to 3.
    FixedFloats stream({0.0f, 0.99f, 0.5f, 0.25f, 0.75f, 0.4f, 0.7f, 0.5f});
    const MazeGraph carved = startTreeWalk(buildMazeGraph(3, 3, 1, 1).graph, stream);
    // (cell, slot) of every open edge: 4-3, 4-7, 3-6, 3-0, 4-1, 7-8, 4-5, 1-2.
    const std::vector<std::pair<int32_t, int32_t>> open{{1, 1}, {3, 1}, {3, 2}, {4, 0},
                                                        {4, 1}, {4, 2}, {4, 3}, {7, 1}};
    std::vector<std::pair<int32_t, int32_t>> opened;
    for (int32_t c = 0; c < 9; ++c) {
        EXPECT_TRUE(carved.visited(c)) << c;
        for (const MazeEdge& edge : carved.edges(c)) {
            if (edge.open) {
                opened.emplace_back(c, edge.slot);
            }
        }
    }
    EXPECT_EQ(opened, open);
    EXPECT_EQ(stream.taken(), 8u);
}

TEST(SpanningTreeWalk, SmallGridsTakeOneNumberPerStep) {
    struct Case {
        int32_t cellsW;
        int32_t cellsL;
        std::vector<float> numbers;
        std::size_t taken;
        std::vector<MazeCell> cells;
    };
    // In the 2 x 1 case the frontier holds one entry, so even the largest number picks index 0 and
    // 0.5 is never taken.
    const Case cases[] = {
        // Nothing to carve: no number is looked at, even from an empty stream.
        {1, 1, {}, 0, {MazeCell{0, true, {}}}},
        {2, 1, {largestStreamValue, 0.5f}, 1,
         {MazeCell{0, true, {MazeEdge{0, 1, true}}}, MazeCell{1, true, {MazeEdge{0, 0, false}}}}},
        {1, 2, {0.0f}, 1, {MazeCell{0, true, {MazeEdge{0, 1, true}}}, MazeCell{1, true, {MazeEdge{0, 0, false}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellsW) + " x " + std::to_string(c.cellsL));
        FixedFloats stream(c.numbers);
        EXPECT_EQ(cellsOf(startTreeWalk(buildMazeGraph(c.cellsW, c.cellsL, 0, 0).graph, stream)), c.cells);
        EXPECT_EQ(stream.taken(), c.taken);
    }
}

// With 0 at every step the walk goes on from the cell it entered last.
TEST(SpanningTreeWalk, ZeroAlwaysContinuesFromTheLastCell) {
    FixedFloats stream(std::vector<float>(4, 0.0f));
    const MazeGraph carved = startTreeWalk(buildMazeGraph(5, 1, 0, 0).graph, stream);
    for (int32_t c = 0; c < 4; ++c) {
        // In the 5 x 1 row, edge c to c + 1 opens, while the edge from c + 1 back to c stays
        // closed.
        EXPECT_TRUE(carved.edges(c).back().open) << c;
        EXPECT_FALSE(carved.edges(c + 1).front().open) << c;
    }
}

TEST(SpanningTreeWalk, AStreamThatEndsEarlyIsFatal) {
    // A 2 x 2 walk needs three numbers; only two are given.
    FixedFloats stream({0.5f, 0.5f});
    EXPECT_EQ(fatalText([&] { startTreeWalk(buildMazeGraph(2, 2, 0, 0).graph, stream); }),
              "Random tree walk: the stream of random numbers ended before the walk");
}

// The fast walk against the walk over plain lists: the same carved graph
// and the same count of numbers taken, on many sizes, starts and streams.
TEST(SpanningTreeWalk, PicksWhatTheListWalkPicks) {
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1},  {1, 2},  {2, 1},  {1, 40}, {40, 1},
                                                 {2, 2},  {3, 3},  {4, 7},  {8, 8},  {17, 5},
                                                 {31, 1}, {16, 23}, {37, 29}};
    for (const auto& [w, l] : sizes) {
        for (uint64_t seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(l) + ", seed " + std::to_string(seed));
            // One seed in three sets extremes, so the first and last frontier entries are picked
            // often.
            const bool extremes = seed % 3 == 1;
            const auto startX = static_cast<int32_t>(seed * 7 % static_cast<uint64_t>(w));
            const auto startZ = static_cast<int32_t>(seed * 5 % static_cast<uint64_t>(l));
            const MazeGraph graph = buildMazeGraph(w, l, startX, startZ).graph;
            TestStream fastStream(seed, extremes);
            TestStream listStream(seed, extremes);
            const MazeGraph carved = startTreeWalk(graph, fastStream);
            ASSERT_EQ(cellsOf(carved), referenceWalk(cellsOf(graph), listStream));
            // A grid is connected, so every cell but the start is entered once: w * l - 1 numbers.
            EXPECT_EQ(fastStream.taken(), static_cast<std::size_t>(w * l - 1));
            EXPECT_EQ(fastStream.taken(), listStream.taken());
        }
    }
}

// Several visited cells, edges opened beforehand and cells cut off: the
// first frontier comes from every visited cell, and the walk ends when no
// closed edge leads out of what it reached.
TEST(SpanningTreeWalk, PicksWhatTheListWalkPicksFromAnyStart) {
    for (uint64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        // A stream of its own, seeded from 1000 up, shapes the graph apart from the walk streams.
        TestStream shape(seed + 1000);
        std::vector<MazeCell> cells = cellsOf(buildMazeGraph(11, 9, 0, 0).graph);
        for (MazeCell& cell : cells) {
            // About a tenth of the cells start visited and about a twentieth of the edges start
            // open.
            cell.visited = shape.next().value() < 0.1f;
            for (MazeEdge& edge : cell.edges) {
                edge.open = shape.next().value() < 0.05f;
            }
        }
        // Cell 50 loses its edges, so no walk enters it.
        cells[50].edges.clear();
        for (MazeCell& cell : cells) {
            std::erase_if(cell.edges, [](const MazeEdge& edge) { return edge.target == 50; });
            // Slots are renumbered to each edge's new position, because referenceWalk finds the
            // edge to open with edges.at(slot).
            for (std::size_t k = 0; k < cell.edges.size(); ++k) {
                cell.edges[k].slot = static_cast<int32_t>(k);
            }
        }
        // Even seeds use extremes. With no visited cell the frontier starts empty, so the counts
        // are only compared between the two walks.
        TestStream fastStream(seed, seed % 2 == 0);
        TestStream listStream(seed, seed % 2 == 0);
        const MazeGraph carved = startTreeWalk(MazeGraph(cells), fastStream);
        ASSERT_EQ(cellsOf(carved), referenceWalk(cells, listStream));
        EXPECT_EQ(fastStream.taken(), listStream.taken());
    }
}

} // namespace
} // namespace tarnwick::levels
