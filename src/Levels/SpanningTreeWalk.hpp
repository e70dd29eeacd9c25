#pragma once

// The random spanning tree that carves a maze: starting from the visited
// cells, each step takes one number of the stream, picks one frontier entry
// with it (every entry equally likely), opens that edge and enters its
// target. The frontier is the entered cell's candidates followed by the old
// frontier without the entries into that cell, so which entry a number picks
// depends on that order.

#include <cstdint>
#include <vector>

#include "Levels/FloatStream.hpp"
#include "Levels/MazeGraph.hpp"

namespace tarnwick::levels {

// floor(n * r) of the exact product, for 0 <= r < 1 and 0 <= n < 2^40: a
// product rounded to float, or to double for n from 2^29 on, can land on the
// next whole number. A number outside [0, 1) is a fatal error.
int64_t pickIndex(int64_t n, float r);

// The entries cell c adds to a frontier: its closed edges to unvisited cells,
// in list order.
// Not called by the run: one of the walk's operations, exercised by tests/Levels/SpanningTreeWalkTest.cpp.
std::vector<FrontierEdge> cellCandidates(const MazeGraph& graph, int64_t c);

// Steps from the given frontier until it is empty; returns the carved graph.
// Takes one number per step and none beyond; a stream that ends before the
// frontier does is a fatal error. Costs O(E log E) for E edges.
MazeGraph randomTreeWalk(MazeGraph graph, const std::vector<FrontierEdge>& frontier, FloatStream& stream);

// The walk from the candidates of every visited cell, in ascending cell
// order. With nothing to carve it takes no number.
MazeGraph startTreeWalk(MazeGraph graph, FloatStream& stream);

} // namespace tarnwick::levels
