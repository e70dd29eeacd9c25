#pragma once

// Printers for the maze records, an endless stream of test numbers, and the
// walk written out as plainly as it reads, with whole lists, for the fast
// walk to be compared against.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "Levels/FloatStream.hpp"
#include "Levels/MazeGraph.hpp"

namespace tarnwick::levels {

inline void PrintTo(const MazeEdge& edge, std::ostream* os) {
    *os << "(" << edge.slot << ", " << edge.target << ", " << (edge.open ? "open" : "closed") << ")";
}

inline void PrintTo(const MazeCell& cell, std::ostream* os) {
    *os << "(" << cell.index << ", " << (cell.visited ? "visited" : "unvisited") << ", [";
    for (const MazeEdge& edge : cell.edges) {
        PrintTo(edge, os);
    }
    *os << "])";
}

inline void PrintTo(const FrontierEdge& entry, std::ostream* os) {
    *os << "(" << entry.cell << ", " << entry.slot << ", " << entry.target << ")";
}

inline std::vector<MazeCell> cellsOf(const MazeGraph& graph) {
    std::vector<MazeCell> cells;
    for (std::size_t c = 0; c < graph.size(); ++c) {
        cells.push_back(graph.cell(static_cast<int64_t>(c)));
    }
    return cells;
}

// 2^-24 * k for the numbers k that the run's stream can hold.
inline float streamValue(uint32_t k) {
    return std::ldexp(static_cast<float>(k & 0xFFFFFFu), -24);
}

inline constexpr float largestStreamValue = 1.0f - 0x1p-24f;

// An endless stream of whole multiples of 2^-24 from a seed. With `extremes`
// about every third number is 0 or the largest value, which pick the first
// and the last frontier entry.
class TestStream final : public FloatStream {
public:
    explicit TestStream(uint64_t seed, bool extremes = false) : state_(seed), extremes_(extremes) {}
    std::optional<float> next() override {
        ++taken_;
        const uint64_t x = step();
        if (extremes_) {
            switch (x % 6) {
            case 0:
                return 0.0f;
            case 1:
                return largestStreamValue;
            default:
                break;
            }
        }
        return streamValue(static_cast<uint32_t>(x >> 40));
    }
    std::size_t taken() const { return taken_; }

private:
    uint64_t step() { // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t state_;
    bool extremes_;
    std::size_t taken_ = 0;
};

inline std::vector<FrontierEdge> referenceCandidates(const std::vector<MazeCell>& graph, int32_t c) {
    std::vector<FrontierEdge> out;
    for (const MazeEdge& edge : graph.at(static_cast<std::size_t>(c)).edges) {
        if (!edge.open && !graph.at(static_cast<std::size_t>(edge.target)).visited) {
            out.push_back(FrontierEdge{graph[static_cast<std::size_t>(c)].index, edge.slot, edge.target});
        }
    }
    return out;
}

// Each step picks floor(n * r) in double, opens the edge, enters its target
// and makes the new frontier: the target's candidates, then the old entries
// that do not lead into it. Returns the carved graph.
inline std::vector<MazeCell> referenceWalk(std::vector<MazeCell> graph, FloatStream& stream) {
    std::vector<FrontierEdge> frontier;
    for (std::size_t c = 0; c < graph.size(); ++c) {
        if (graph[c].visited) {
            for (const FrontierEdge& entry : referenceCandidates(graph, static_cast<int32_t>(c))) {
                frontier.push_back(entry);
            }
        }
    }
    while (!frontier.empty()) {
        const float r = stream.next().value();
        const auto i = static_cast<std::size_t>(std::floor(static_cast<double>(frontier.size()) * double{r}));
        const FrontierEdge taken = frontier.at(i);
        MazeCell& from = graph.at(static_cast<std::size_t>(taken.cell));
        from.visited = true;
        from.edges.at(static_cast<std::size_t>(taken.slot)).open = true;
        graph.at(static_cast<std::size_t>(taken.target)).visited = true;
        std::vector<FrontierEdge> next = referenceCandidates(graph, taken.target);
        for (const FrontierEdge& entry : frontier) {
            if (entry.target != taken.target) {
                next.push_back(entry);
            }
        }
        frontier = std::move(next);
    }
    return graph;
}

} // namespace tarnwick::levels
