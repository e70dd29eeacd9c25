// Carves square grids of 256 x 256 and 1024 x 1024 cells with the random
// spanning-tree walk and reports cells per second and how the time per cell
// grows with 16 times the cells. Building the same grid's graph, which is
// linear, is timed beside it as the reference.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "BenchSupport.hpp"
#include "Levels/MazeGraph.hpp"
#include "Levels/SpanningTreeWalk.hpp"

namespace {

using namespace tarnwick::levels;
using namespace tarnwick::bench;

struct Figures {
    double buildSeconds = 1e30;
    double walkSeconds = 1e30;
};

// Best of three, so that one hiccup of a shared machine does not decide.
Figures measure(int32_t side) {
    Figures figures;
    for (int run = 0; run < 3; ++run) {
        auto start = Clock::now();
        MazeGraph graph = buildMazeGraph(side, side, side / 2, side / 2).graph;
        figures.buildSeconds = std::min(figures.buildSeconds, secondsSince(start));
        BenchStream stream;
        start = Clock::now();
        const MazeGraph carved = startTreeWalk(std::move(graph), stream);
        figures.walkSeconds = std::min(figures.walkSeconds, secondsSince(start));
        if (!carved.visited(0)) {
            throw std::runtime_error("the walk left a cell unvisited");
        }
    }
    return figures;
}

} // namespace

int main() {
    try {
        const int32_t sides[] = {256, 1024};
        double perCell[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int32_t side = sides[i];
            const Figures figures = measure(side);
            const double cells = static_cast<double>(side) * side;
            perCell[i] = figures.walkSeconds / cells;
            std::printf("Walk %d x %d: %.0f cells in %.4f s: %.2f M cells/s (graph build: %.4f s, %.2f M cells/s; "
                        "walk / build: %.1f)\n",
                        side, side, cells, figures.walkSeconds, cells / figures.walkSeconds / 1e6,
                        figures.buildSeconds, cells / figures.buildSeconds / 1e6,
                        figures.walkSeconds / figures.buildSeconds);
        }
        std::printf("Time per cell, 1024^2 / 256^2: %.2f (1.00 is linear, N log N about 1.25)\n",
                    perCell[1] / perCell[0]);
        return 0;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "MazeWalkBench: %s\n", e.what());
        return 1;
    }
}
