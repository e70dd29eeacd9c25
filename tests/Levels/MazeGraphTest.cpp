/*
 * Checks the maze graph layer. buildMazeGraph lays out a row-major grid in which every cell starts
 * with closed edges to its in-grid neighbours, and only the start cell is marked visited.
 * reverseEdges turns each cell's outgoing list into a list of incoming edges. passageOpen reads an
 * outgoing list together with that reversed copy, so an edge opened from one side with openEdge
 * counts from both cells. appendAdjacency and graphFromAdjacency give a second way to build the
 * same graph from plain neighbour lists. Bad indexes and slots must end in a fatal message, which
 * is read through fatalText.
 */
#include "Levels/MazeGraph.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Levels/MazeTestSupport.hpp"
#include "Levels/SpanningTreeWalk.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

// A cell whose edges, given as (slot, target), are all closed.
MazeCell closedCell(int32_t index, bool visited, std::initializer_list<std::pair<int32_t, int32_t>> edges) {
    MazeCell cell{index, visited, {}};
    for (const auto& [slot, target] : edges) {
        // Edges keep the order they were given in, which matters because expected cells are
        // compared as whole vectors, element by element.
        cell.edges.push_back(MazeEdge{slot, target, false});
    }
    return cell;
}

// The cases fix the layout. The cell index is z * cellsW + x, the start (startX, startZ) maps to
// that index, and east and west neighbours come before vertical ones. In the 3 x 2 case, cell 4 at
// (1, 1) lists 3, 5, then 1, and start (2, 1) is cell 5. A zero or negative side gives no cells
// and no coordinates.
TEST(MazeGraph, BuildsCellsAndNeighboursInGridOrder) {
    struct Case {
        int32_t cellsW;
        int32_t cellsL;
        int32_t startX;
        int32_t startZ;
        std::vector<CellCoordinate> coordinates;
        std::vector<MazeCell> cells;
    };
    const Case cases[] = {
        {1, 1, 0, 0, {{0, 0}}, {closedCell(0, true, {})}},
        {1, 3, 0, 1, {{0, 0}, {0, 1}, {0, 2}},
         {closedCell(0, false, {{0, 1}}), closedCell(1, true, {{0, 0}, {1, 2}}), closedCell(2, false, {{0, 1}})}},
        {3, 1, 1, 0, {{0, 0}, {1, 0}, {2, 0}},
         {closedCell(0, false, {{0, 1}}), closedCell(1, true, {{0, 0}, {1, 2}}), closedCell(2, false, {{0, 1}})}},
        {3, 2, 2, 1, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
         {closedCell(0, false, {{0, 1}, {1, 3}}), closedCell(1, false, {{0, 0}, {1, 2}, {2, 4}}),
          closedCell(2, false, {{0, 1}, {1, 5}}), closedCell(3, false, {{0, 4}, {1, 0}}),
          closedCell(4, false, {{0, 3}, {1, 5}, {2, 1}}), closedCell(5, true, {{0, 4}, {1, 2}})}},
        {0, 4, 0, 0, {}, {}},
        {4, -1, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellsW) + " x " + std::to_string(c.cellsL));
        const MazeGrid grid = buildMazeGraph(c.cellsW, c.cellsL, c.startX, c.startZ);
        // ASSERT rather than EXPECT, so the loop below never indexes past a shorter coordinate
        // list.
        ASSERT_EQ(grid.cellCoordinates.size(), c.coordinates.size());
        for (std::size_t i = 0; i < c.coordinates.size(); ++i) {
            EXPECT_EQ(grid.cellCoordinates[i], c.coordinates[i]) << "cell " << i;
        }
        EXPECT_EQ(cellsOf(grid.graph), c.cells);
    }
}

// Every edge has its partner, slots number their own lists, inner cells have
// four edges, and only the start cell is visited.
TEST(MazeGraph, GridGraphsKeepTheirInvariants) {
    // Thin strips, a square and odd sizes make sure that cells with one, two, three and four
    // neighbours all occur.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 7}, {7, 1}, {2, 2}, {5, 4}, {13, 9}};
    for (const auto& [w, l] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(l));
        // The start is (w - 1, 0), the last cell of the first row, so for 5 x 4 only cell 4 is
        // visited.
        const MazeGraph graph = buildMazeGraph(w, l, w - 1, 0).graph;
        ASSERT_EQ(graph.size(), static_cast<std::size_t>(w * l));
        for (int32_t c = 0; c < w * l; ++c) {
            const int32_t x = c % w;
            const int32_t z = c / w;
            EXPECT_EQ(graph.index(c), c);
            EXPECT_EQ(graph.visited(c), c == w - 1);
            // Each bool adds one for a neighbour inside the grid. A corner of a wide grid expects
            // 2, a border cell 3 and an inner cell 4, while the ends of a 1 x 7 strip expect 1.
            const std::size_t expectedEdges = static_cast<std::size_t>((x > 0) + (x < w - 1) + (z > 0) + (z < l - 1));
            ASSERT_EQ(graph.edges(c).size(), expectedEdges);
            for (std::size_t k = 0; k < graph.edges(c).size(); ++k) {
                const MazeEdge& edge = graph.edges(c)[k];
                EXPECT_EQ(edge.slot, static_cast<int32_t>(k));
                EXPECT_FALSE(edge.open);
                const int32_t d = edge.target - c;
                EXPECT_TRUE(d == 1 || d == -1 || d == w || d == -w) << c << " -> " << edge.target;
                // Counting back edges, rather than stopping at the first one, also catches a
                // duplicate edge between the same pair.
                int partners = 0;
                for (const MazeEdge& back : graph.edges(edge.target)) {
                    partners += back.target == c ? 1 : 0;
                }
                EXPECT_EQ(partners, 1) << c << " -> " << edge.target;
            }
        }
    }
}

TEST(MazeGraph, ReversedCopyListsIncomingEdgesBySourceCell) {
    const MazeGraph graph = buildMazeGraph(3, 2, 0, 0).graph;
    // Each reversed edge is (slot of the edge in its source's own list, source cell), filed in
    // source order. Cell 4 receives from 1 at slot 2, from 3 at slot 0 and from 5 at slot 0.
    const std::vector<MazeCell> expected{
        closedCell(0, true, {{0, 1}, {1, 3}}),          closedCell(1, false, {{0, 0}, {0, 2}, {2, 4}}),
        closedCell(2, false, {{1, 1}, {1, 5}}),         closedCell(3, false, {{1, 0}, {0, 4}}),
        closedCell(4, false, {{2, 1}, {0, 3}, {0, 5}}), closedCell(5, false, {{1, 2}, {1, 4}}),
    };
    EXPECT_EQ(cellsOf(reverseEdges(graph)), expected);
    // A lone cell keeps its state with an empty list, and an empty graph reverses to an empty
    // graph.
    EXPECT_EQ(cellsOf(reverseEdges(buildMazeGraph(1, 1, 0, 0).graph)), std::vector<MazeCell>{closedCell(0, true, {})});
    EXPECT_EQ(reverseEdges(MazeGraph()).size(), 0u);
}

// The reversed copy keeps each source cell's index field and the open flags.
TEST(MazeGraph, ReversedCopyCarriesIndexAndOpenFlags) {
    const MazeGraph graph(std::vector<MazeCell>{
        MazeCell{10, true, {MazeEdge{0, 1, true}, MazeEdge{1, 2, false}}},
        MazeCell{11, false, {MazeEdge{0, 2, true}}},
        MazeCell{12, false, {}},
    });
    // Index fields 10 .. 12 differ from positions 0 .. 2. Reversed edges name their source by its
    // index field, but are filed under the cell at the target position. So position 2 receives
    // from 10 at slot 1 and from 11 at slot 0.
    const std::vector<MazeCell> expected{
        MazeCell{10, true, {}},
        MazeCell{11, false, {MazeEdge{0, 10, true}}},
        MazeCell{12, false, {MazeEdge{1, 10, false}, MazeEdge{0, 11, true}}},
    };
    EXPECT_EQ(cellsOf(reverseEdges(graph)), expected);
}

TEST(MazeGraph, ReversingATargetOutsideTheGraphIsFatal) {
    // The only edge points at position 2 of a two-cell graph, so reversing cannot file it.
    const MazeGraph graph(std::vector<MazeCell>{MazeCell{0, true, {MazeEdge{0, 2, false}}}, MazeCell{1, false, {}}});
    EXPECT_EQ(fatalText([&] { reverseEdges(graph); }), "Maze graph: no cell 2 among 2 cells");
}

TEST(MazeGraph, PassageIsOpenFromEitherSide) {
    MazeGraph graph = buildMazeGraph(3, 2, 0, 0).graph;
    // Slot 0 of cell 0 is its edge to cell 1; it is opened before the reversed copy is taken, so
    // the copy carries the open flag.
    graph.openEdge(0, 0);
    const MazeGraph reversed = reverseEdges(graph);
    struct Case {
        int32_t c;
        int32_t n;
        bool open;
    };
    // 1 to 0 is open although cell 1's own edge to 0 stays closed, so the answer must also take
    // cell 0's edge into account. The pairs 0 and 3, and 1 and 2, stay closed both ways.
    const Case cases[] = {{0, 1, true}, {1, 0, true}, {0, 3, false}, {3, 0, false}, {1, 2, false}, {4, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c) + " to " + std::to_string(c.n));
        EXPECT_EQ(passageOpen(graph, reversed, c.c, c.n), c.open);
    }
    // Both ends of the range are checked: 6 is one past the last of 6 cells, and -1 lies below the
    // first.
    EXPECT_EQ(fatalText([&] { passageOpen(graph, reversed, 6, 5); }), "Maze graph: no cell 6 among 6 cells");
    EXPECT_EQ(fatalText([&] { passageOpen(graph, reversed, -1, 0); }), "Maze graph: no cell -1 among 6 cells");
}

// A closed edge to the cell does not hide an open one later in the list.
TEST(MazeGraph, PassageSearchGoesPastClosedEntries) {
    const MazeGraph graph(std::vector<MazeCell>{
        MazeCell{0, true, {MazeEdge{0, 1, false}, MazeEdge{1, 1, true}}},
        MazeCell{1, true, {}},
    });
    EXPECT_TRUE(passageOpen(graph, reverseEdges(graph), 0, 1));
    EXPECT_TRUE(passageOpen(graph, reverseEdges(graph), 1, 0));
}

TEST(MazeGraph, NeighboursAgreeAboutEveryPassageOfACarvedMaze) {
    // Each seed drives its own carving of a 9 x 6 grid, 54 cells, started at (4, 2).
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        TestStream stream(seed);
        const MazeGraph carved = startTreeWalk(buildMazeGraph(9, 6, 4, 2).graph, stream);
        const MazeGraph reversed = reverseEdges(carved);
        for (int32_t c = 0; c < 54; ++c) {
            // Every carved edge is tried from both ends, so a passage that shows as open from one
            // side only would give a mismatch.
            for (const MazeEdge& edge : carved.edges(c)) {
                EXPECT_EQ(passageOpen(carved, reversed, c, edge.target),
                          passageOpen(carved, reversed, edge.target, c));
            }
        }
    }
}

TEST(MazeGraph, OpeningAnEdgeBeyondTheListIsFatal) {
    // In a 2 x 1 grid each cell has one edge, at slot 0, so slot 1 and cell 2 are both one past
    // the end.
    MazeGraph graph = buildMazeGraph(2, 1, 0, 0).graph;
    EXPECT_EQ(fatalText([&] { graph.openEdge(0, 1); }), "Maze graph: cell 0 has no edge at slot 1");
    EXPECT_EQ(fatalText([&] { graph.openEdge(2, 0); }), "Maze graph: no cell 2 among 2 cells");
}

TEST(MazeGraph, AppendsAdjacencyListsWithinTheFirstRange) {
    // first covers indexes 2, 3 and 4, one list each, and the list at 3 is empty.
    const Adjacency first{2, {{7}, {}, {8, 9}}};
    struct Case {
        const char* name;
        Adjacency second;
        Adjacency expected;
    };
    // Lists of second are appended to first's list at the same index, with first's entries kept in
    // front; index 4 gives 8, 9, 4. "inner part" touches only index 3. An empty second is not
    // range-checked, so its start of 100 passes.
    const Case cases[] = {
        {"whole range", {2, {{1}, {2, 3}, {4}}}, {2, {{7, 1}, {2, 3}, {8, 9, 4}}}},
        {"inner part", {3, {{5}}}, {2, {{7}, {5}, {8, 9}}}},
        {"empty second", {100, {}}, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appendAdjacency(first, c.second), c.expected);
    }
    // The message names the first index of second that falls outside: start 1 fails at once, while
    // start 4 passes at 4 and fails at 5.
    EXPECT_EQ(fatalText([&] { appendAdjacency(first, Adjacency{1, {{1}, {2}}}); }),
              "Adjacency: index 1 is outside 2 .. 4");
    EXPECT_EQ(fatalText([&] { appendAdjacency(first, Adjacency{4, {{1}, {2}}}); }),
              "Adjacency: index 5 is outside 2 .. 4");
}

TEST(MazeGraph, BuildsAGraphFromAdjacencyLists) {
    // The neighbour lists of the 3 x 2 grid give the grid graph.
    const Adjacency neighbours{0, {{1, 3}, {0, 2, 4}, {1, 5}, {4, 0}, {3, 5, 1}, {4, 2}}};
    // Cell 5 visited and every edge closed matches buildMazeGraph started at (2, 1), which is cell
    // 5.
    const MazeGraph graph = graphFromAdjacency([](int32_t i) { return i == 5; },
                                               [](int32_t, int32_t) { return false; }, neighbours);
    EXPECT_EQ(graph, buildMazeGraph(3, 2, 2, 1).graph);

    // Indexes follow the range; the edge state sees each slot and target.
    const MazeGraph shifted = graphFromAdjacency([](int32_t i) { return i % 2 == 0; },
                                                 [](int32_t k, int32_t e) { return k == 1 || e == 9; },
                                                 Adjacency{7, {{9, 3, 4}, {}}});
    // With start 7 the two lists become cells 7 and 8. The open rule gets (slot, target): slot 0
    // opens for target 9, slot 1 opens for its slot, and slot 2 to target 4 stays closed.
    EXPECT_EQ(cellsOf(shifted), (std::vector<MazeCell>{
                                    MazeCell{7, false, {MazeEdge{0, 9, true}, MazeEdge{1, 3, true}, MazeEdge{2, 4, false}}},
                                    MazeCell{8, true, {}},
                                }));
    // An empty Adjacency gives an empty graph whatever the callbacks answer.
    EXPECT_EQ(graphFromAdjacency([](int32_t) { return true; }, [](int32_t, int32_t) { return true; }, Adjacency{})
                  .size(),
              0u);
}

} // namespace
} // namespace tarnwick::levels
