#pragma once

// The cell graph of a maze: one cell per grid position, one directed edge per
// neighbour. The walk opens a passage in one direction only, so whether two
// cells are connected is read from the carved graph and its reversed copy
// together.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tarnwick::levels {

struct MazeEdge {
    int32_t slot; // position in its own cell's edge list
    int32_t target;
    bool open;

    friend bool operator==(const MazeEdge&, const MazeEdge&) = default;
};

struct MazeCell {
    int32_t index;
    bool visited;
    std::vector<MazeEdge> edges;

    friend bool operator==(const MazeCell&, const MazeCell&) = default;
};

// A candidate of the walk: the closed edge at `slot` of the visited `cell`,
// leading to the unvisited `target`.
struct FrontierEdge {
    int32_t cell;
    int32_t slot;
    int32_t target;

    friend bool operator==(const FrontierEdge&, const FrontierEdge&) = default;
};

// Cells by number from 0, with every edge list in one array, so that a grid
// of millions of cells costs a few flat arrays rather than a list per cell.
// Reading a cell outside the graph, or an edge beyond the end of its cell's
// list, is a fatal error.
class MazeGraph {
public:
    MazeGraph() = default;
    // Not called by the run: a maze-graph operation, exercised by tests/Levels/MazeGraphTest.cpp.
    explicit MazeGraph(const std::vector<MazeCell>& cells);

    void reserve(std::size_t cells, std::size_t edges);
    // Appends the next cell.
    void addCell(int32_t index, bool visited, std::span<const MazeEdge> edges);

    std::size_t size() const { return indexes_.size(); }
    std::size_t edgeCount() const { return edges_.size(); }

    int32_t index(int64_t c) const;
    bool visited(int64_t c) const;
    std::span<const MazeEdge> edges(int64_t c) const;
    // Not called by the run: a maze-graph operation, exercised by tests/Levels/MazeGraphTest.cpp (through cellsOf).
    MazeCell cell(int64_t c) const;

    void setVisited(int64_t c);
    void openEdge(int64_t c, int64_t slot);

    friend bool operator==(const MazeGraph&, const MazeGraph&) = default;

private:
    std::size_t checked(int64_t c) const;

    std::vector<int32_t> indexes_;
    std::vector<uint8_t> visited_;
    std::vector<std::size_t> firstEdge_{0}; // one more than cells
    std::vector<MazeEdge> edges_;
};

struct CellCoordinate {
    int32_t x;
    int32_t z;

    friend bool operator==(const CellCoordinate&, const CellCoordinate&) = default;
};

// The (x, z) of every cell of a cellsW x cellsL grid, rows outer and columns
// inner, computed when read.
class CellCoordinates {
public:
    CellCoordinates(int32_t cellsW, int32_t cellsL);
    std::size_t size() const { return size_; }
    CellCoordinate operator[](std::size_t i) const;

private:
    int32_t cellsW_;
    std::size_t size_;
};

struct MazeGrid {
    CellCoordinates cellCoordinates;
    MazeGraph graph;
};

// Cell x + cellsW * z with its neighbours in the order x - 1, x + 1, z - 1,
// z + 1; only the start cell is visited and no edge is open. Empty when a
// size is below 1. The caller keeps cellsW * cellsL within 32 bits.
MazeGrid buildMazeGraph(int32_t cellsW, int32_t cellsL, int32_t startX, int32_t startZ);

// Cell t lists (slot, c, open) for every edge (slot, t, open) of every cell
// c, by ascending c, and keeps the index and visited flag of cell t.
MazeGraph reverseEdges(const MazeGraph& graph);

// Whether the walk carved the passage between neighbours c and n, in either
// direction; `reversed` is the reversed copy of `carved`.
bool passageOpen(const MazeGraph& carved, const MazeGraph& reversed, int64_t c, int64_t n);

// Lists of cell numbers at the indexes lower .. lower + lists.size() - 1.
struct Adjacency {
    int32_t lower = 0;
    std::vector<std::vector<int32_t>> lists;

    friend bool operator==(const Adjacency&, const Adjacency&) = default;
};

// first, with second's list at every index of second's range appended to
// first's list there; an index of second outside first's range is fatal.
// Not called by the run: a maze-graph operation, exercised by tests/Levels/MazeGraphTest.cpp.
Adjacency appendAdjacency(const Adjacency& first, const Adjacency& second);

// Cell p of the result is (lower + p, visitedOf(lower + p), edges), the edge
// at position k going to the k-th element e of the list with edgeState(k, e).
// Not called by the run: a maze-graph operation, exercised by tests/Levels/MazeGraphTest.cpp.
MazeGraph graphFromAdjacency(const std::function<bool(int32_t)>& visitedOf,
                             const std::function<bool(int32_t, int32_t)>& edgeState, const Adjacency& adjacency);

} // namespace tarnwick::levels
