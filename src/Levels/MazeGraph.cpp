/*
 * Stores a maze's cells in flat arrays: a per-cell index and visited byte, and a prefix array
 * whose entries i and i + 1 bound cell i's slice of one shared edge array. Cells are only
 * appended, through addCell, optionally after a reserve. Readers and mutators go through checked,
 * which turns a bad cell number into a FatalError. buildMazeGraph fills a grid graph and
 * reverseEdges builds its inverted copy by counting sort. passageOpen consults both graphs, since
 * opening an edge marks only its source side. Adjacency lists can also be merged and turned into a
 * graph.
 */
#include "Levels/MazeGraph.hpp"

#include <string>

#include "Common/FatalError.hpp"

namespace tarnwick::levels {

// Two passes: the first totals the edges, so the single reserve keeps edges_ from regrowing during
// the second.
MazeGraph::MazeGraph(const std::vector<MazeCell>& cells) {
    std::size_t edges = 0;
    for (const MazeCell& cell : cells) {
        edges += cell.edges.size();
    }
    reserve(cells.size(), edges);
    for (const MazeCell& cell : cells) {
        addCell(cell.index, cell.visited, cell.edges);
    }
}

void MazeGraph::reserve(std::size_t cells, std::size_t edges) {
    indexes_.reserve(cells);
    visited_.reserve(cells);
    // One more than cells, because firstEdge_ starts out holding its leading 0.
    firstEdge_.reserve(cells + 1);
    edges_.reserve(edges);
}

void MazeGraph::addCell(int32_t index, bool visited, std::span<const MazeEdge> edges) {
    indexes_.push_back(index);
    visited_.push_back(visited ? 1 : 0);
    edges_.insert(edges_.end(), edges.begin(), edges.end());
    // Pushing the new end after the insert keeps firstEdge_[i + 1] as the end of cell i's slice;
    // for example, cells with 2 and then 3 edges give firstEdge_ 0, 2, 5.
    firstEdge_.push_back(edges_.size());
}

std::size_t MazeGraph::checked(int64_t c) const {
    // Only 0 .. size() - 1 passes; any other number, negative included, throws, so every accessor
    // that goes through checked is bounds-checked.
    if (c < 0 || static_cast<uint64_t>(c) >= indexes_.size()) {
        throw FatalError("Maze graph: no cell " + std::to_string(c) + " among " + std::to_string(indexes_.size()) +
                         " cells");
    }
    return static_cast<std::size_t>(c);
}

int32_t MazeGraph::index(int64_t c) const {
    return indexes_[checked(c)];
}

bool MazeGraph::visited(int64_t c) const {
    return visited_[checked(c)] != 0;
}

std::span<const MazeEdge> MazeGraph::edges(int64_t c) const {
    const std::size_t i = checked(c);
    // The span points into edges_, so a later addCell that makes the vector reallocate leaves it
    // dangling.
    return std::span<const MazeEdge>(edges_.data() + firstEdge_[i], firstEdge_[i + 1] - firstEdge_[i]);
}

MazeCell MazeGraph::cell(int64_t c) const {
    const std::span<const MazeEdge> list = edges(c);
    return MazeCell{index(c), visited(c), std::vector<MazeEdge>(list.begin(), list.end())};
}

void MazeGraph::setVisited(int64_t c) {
    visited_[checked(c)] = 1;
}

void MazeGraph::openEdge(int64_t c, int64_t slot) {
    const std::size_t i = checked(c);
    // slot is a position within this cell's slice, so it is checked against the slice length, not
    // against edges_.
    if (slot < 0 || static_cast<uint64_t>(slot) >= firstEdge_[i + 1] - firstEdge_[i]) {
        throw FatalError("Maze graph: cell " + std::to_string(c) + " has no edge at slot " + std::to_string(slot));
    }
    // Only this side's edge is marked; the neighbour's edge back keeps its own flag, which is why
    // passageOpen also reads the reversed graph.
    edges_[firstEdge_[i] + static_cast<std::size_t>(slot)].open = true;
}

CellCoordinates::CellCoordinates(int32_t cellsW, int32_t cellsL)
    : cellsW_(cellsW),
      size_(cellsW < 1 || cellsL < 1 ? 0 : static_cast<std::size_t>(int64_t{cellsW} * int64_t{cellsL})) {}

CellCoordinate CellCoordinates::operator[](std::size_t i) const {
    const auto w = static_cast<std::size_t>(cellsW_);
    // Rows outer, columns inner; for example, with cellsW 3, i = 7 gives x 1, z 2.
    return CellCoordinate{static_cast<int32_t>(i % w), static_cast<int32_t>(i / w)};
}

MazeGrid buildMazeGraph(int32_t cellsW, int32_t cellsL, int32_t startX, int32_t startZ) {
    MazeGrid grid{CellCoordinates(cellsW, cellsL), MazeGraph()};
    const std::size_t cells = grid.cellCoordinates.size();
    // Each inner boundary between two cells gives two edges.
    const std::size_t edges =
        cells == 0 ? 0
                   : 2 * (static_cast<std::size_t>(cellsW - 1) * static_cast<std::size_t>(cellsL) +
                          static_cast<std::size_t>(cellsW) * static_cast<std::size_t>(cellsL - 1));
    grid.graph.reserve(cells, edges);
    std::vector<MazeEdge> list;
    list.reserve(4);
    for (std::size_t i = 0; i < cells; ++i) {
        const auto [x, z] = grid.cellCoordinates[i];
        // Because coordinates run rows outer and columns inner, c equals i here.
        const int32_t c = x + cellsW * z;
        list.clear();
        const auto add = [&list](int32_t target) {
            // Each edge's slot is its position in the list, so the slots of a cell run 0 .. count
            // - 1 in the order added.
            list.push_back(MazeEdge{static_cast<int32_t>(list.size()), target, false});
        };
        if (x != 0) {
            add(c - 1);
        }
        if (x + 1 != cellsW) {
            add(c + 1);
        }
        if (z != 0) {
            add(c - cellsW);
        }
        if (z + 1 != cellsL) {
            add(c + cellsW);
        }
        // A start outside the grid leaves every cell unvisited.
        grid.graph.addCell(c, x == startX && z == startZ, list);
    }
    return grid;
}

MazeGraph reverseEdges(const MazeGraph& graph) {
    const std::size_t n = graph.size();
    // Count the entries of every target, then place them source by source,
    // which leaves each list ordered by ascending source cell.
    std::vector<std::size_t> first(n + 1, 0);
    for (std::size_t c = 0; c < n; ++c) {
        for (const MazeEdge& edge : graph.edges(static_cast<int64_t>(c))) {
            if (edge.target < 0 || static_cast<std::size_t>(edge.target) >= n) {
                throw FatalError("Maze graph: no cell " + std::to_string(edge.target) + " among " +
                                 std::to_string(n) + " cells");
            }
            // Each count goes at target + 1, so the prefix sum below turns first[t] into the start
            // of target t's range.
            ++first[static_cast<std::size_t>(edge.target) + 1];
        }
    }
    for (std::size_t t = 0; t < n; ++t) {
        first[t + 1] += first[t];
    }
    std::vector<MazeEdge> entries(graph.edgeCount());
    // fill[t] is the next free place in target t's range, and it advances as entries are placed.
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (std::size_t c = 0; c < n; ++c) {
        const int32_t source = graph.index(static_cast<int64_t>(c));
        for (const MazeEdge& edge : graph.edges(static_cast<int64_t>(c))) {
            // The entry keeps the source cell's slot, not its position in the reversed list.
            entries[fill[static_cast<std::size_t>(edge.target)]++] = MazeEdge{edge.slot, source, edge.open};
        }
    }
    MazeGraph reversed;
    reversed.reserve(n, entries.size());
    for (std::size_t t = 0; t < n; ++t) {
        // Cell t keeps the original's index and visited flag; its edges are the entries now
        // pointing back at their sources.
        reversed.addCell(graph.index(static_cast<int64_t>(t)), graph.visited(static_cast<int64_t>(t)),
                         std::span<const MazeEdge>(entries.data() + first[t], first[t + 1] - first[t]));
    }
    return reversed;
}

namespace {

bool holdsOpenEdgeTo(std::span<const MazeEdge> edges, int64_t n) {
    for (const MazeEdge& edge : edges) {
        if (edge.target == n && edge.open) {
            return true;
        }
    }
    return false;
}

} // namespace

bool passageOpen(const MazeGraph& carved, const MazeGraph& reversed, int64_t c, int64_t n) {
    // carved holds the edges opened from c itself, while reversed holds edges that point at c with
    // their source as target, so a passage opened from either end is found.
    return holdsOpenEdgeTo(carved.edges(c), n) || holdsOpenEdgeTo(reversed.edges(c), n);
}

Adjacency appendAdjacency(const Adjacency& first, const Adjacency& second) {
    const int64_t firstEnd = int64_t{first.lower} + static_cast<int64_t>(first.lists.size());
    const int64_t secondEnd = int64_t{second.lower} + static_cast<int64_t>(second.lists.size());
    // An empty second is accepted at any lower; otherwise its whole range must lie inside first's,
    // and the error names the first index outside it.
    if (second.lower < secondEnd && (second.lower < first.lower || secondEnd > firstEnd)) {
        const int64_t bad = second.lower < first.lower ? int64_t{second.lower} : firstEnd;
        throw FatalError("Adjacency: index " + std::to_string(bad) + " is outside " + std::to_string(first.lower) +
                         " .. " + std::to_string(firstEnd - 1));
    }
    Adjacency out = first;
    for (std::size_t p = 0; p < second.lists.size(); ++p) {
        // After the check above, second.lower - first.lower is never negative.
        std::vector<int32_t>& list = out.lists[static_cast<std::size_t>(second.lower - first.lower) + p];
        list.insert(list.end(), second.lists[p].begin(), second.lists[p].end());
    }
    return out;
}

MazeGraph graphFromAdjacency(const std::function<bool(int32_t)>& visitedOf,
                             const std::function<bool(int32_t, int32_t)>& edgeState, const Adjacency& adjacency) {
    MazeGraph graph;
    std::vector<MazeEdge> edges;
    for (std::size_t p = 0; p < adjacency.lists.size(); ++p) {
        const auto i = static_cast<int32_t>(adjacency.lower + static_cast<int64_t>(p));
        edges.clear();
        int32_t k = 0;
        for (const int32_t e : adjacency.lists[p]) {
            // k counts positions within this list, so slots restart at 0 for every cell.
            edges.push_back(MazeEdge{k, e, edgeState(k, e)});
            ++k;
        }
        graph.addCell(i, visitedOf(i), edges);
    }
    return graph;
}

} // namespace tarnwick::levels
