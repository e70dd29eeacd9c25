// Builds a 128 x 128 maze and a 200 x 200 game-of-life level with the piece
// builders bound as the program binds them, and writes each through the
// program's file writer beside copying a file of the same size. Models:
// data/corridors.parts and data/gameOfLife.parts, or the two paths given.

#include <cstddef>
#include <cstdio>

#include "App/PreparedBuilders.hpp"
#include "BenchSupport.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/MazeLevel.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;

void report(const char* name, double cells, double buildSeconds, const vmf::World& world, long baseMegabytes,
            const ScratchDir& scratch) {
    std::size_t connections = 0;
    for (const vmf::Entity& entity : world.entities) {
        connections += entity.connections.size();
    }
    const long peak = peakMegabytes();
    std::printf("%s: %zu world solids, %zu entities, %zu connections\n", name, world.brushes.size(),
                world.entities.size(), connections);
    std::printf("  built in %.3f s: %.0f cells/s, %.0f entities/s; peak memory %ld MB (%.1f KB per cell)\n",
                buildSeconds, cells / buildSeconds, static_cast<double>(world.entities.size()) / buildSeconds, peak,
                static_cast<double>(peak - baseMegabytes) * 1024.0 / cells);
    const WriteFigures figures =
        writeAgainstCopy(scratch.path(), [&world](TextSink& sink) { vmf::showsWorld(world, sink); });
    printWriteFigures("  map written", figures);
}

} // namespace

int main(int argc, char** argv) {
    return runBench("LevelBench", [&] {
        const ScratchDir scratch("tarnwick-level-bench");
        app::PreparedBuilders builders(readModel(argc > 1 ? argv[1] : "data/corridors.parts"),
                                       readModel(argc > 2 ? argv[2] : "data/gameOfLife.parts"));
        {
            const long base = peakMegabytes();
            BenchStream stream;
            const auto start = Clock::now();
            const vmf::World maze = levels::genMaze(builders.tilePieces(), builders.lightPieces(), 128, 128, stream);
            report("Maze 128 x 128", 128.0 * 128.0, secondsSince(start), maze, base, scratch);
        }
        {
            const long base = peakMegabytes();
            const auto start = Clock::now();
            const vmf::World life =
                levels::lifeLevel(builders.tilePieces(), builders.lightPieces(), builders.cellPieces(), 200, 200, 64.0f,
                                  [] { return levels::WrapAround{true, true}; });
            report("Game of life 200 x 200", 200.0 * 200.0, secondsSince(start), life, base, scratch);
        }
    });
}
