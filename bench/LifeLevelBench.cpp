// Builds a game-of-life level of 200 x 200 cells from the corridor and cell
// pieces of two model files (by default the test fixtures, read from the
// repository's root), writes it through the map writer and the text-file
// writer as a run does, and compares the write with plainly copying a file of
// the same size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/LifeCells.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::levels;
using Clock = std::chrono::steady_clock;

// 200 x 200 cells gives the 40,000 cells that the per-cell memory figure divides by.
constexpr int32_t cellsW = 200;
constexpr int32_t cellsL = 200;
constexpr float cellSize = 64.0f;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Opening, copying in 1 MiB blocks until fread returns zero, and closing are all timed; the
// checked close catches a failed flush of the last buffered bytes.
double copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::vector<char> buffer(size_t{1} << 20);
    const auto start = Clock::now();
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (in == nullptr || out == nullptr) {
        throw FatalError("Couldn't open the copy files");
    }
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) {
            break;
        }
        if (std::fwrite(buffer.data(), 1, n, out) != n) {
            throw FatalError("Copy write failed");
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) {
        throw FatalError("Copy close failed");
    }
    return secondsSince(start);
}

// Reads the file as UTF-8 and parses its remaining text in one call.
levelparts::Collection readModel(const std::string& path) {
    common::LazyText text = common::readUtf8File(path);
    return levelparts::readLevelParts(common::readRest(text));
}

// ru_maxrss is the process's high-water mark in kilobytes on Linux; dividing by 1024 truncates it
// to whole megabytes, and the value never falls.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarnwick-life-bench-" + std::to_string(getpid()));
    try {
        // Default paths are relative to the working directory, so run from the repository root or
        // pass both paths.
        const levelparts::Collection corridors =
            readModel(argc > 1 ? argv[1] : "tests/fixtures/SmallCorridors.parts");
        const levelparts::Collection cells = readModel(argc > 2 ? argv[2] : "tests/fixtures/LifeCells.parts");
        const std::vector<std::u32string> tileArguments = {U"wallW",    U"wallE",    U"wallN",    U"wallS",
                                                           U"cornerNW", U"cornerSW", U"cornerNE", U"cornerSE"};
        // centerTiles goes first, ahead of the eight tile arguments, for the floor and ceiling
        // sequences.
        std::vector<std::u32string> centredArguments = {U"centerTiles"};
        centredArguments.insert(centredArguments.end(), tileArguments.begin(), tileArguments.end());
        // Each prepareSequence binds a named sequence of the corridor model to its argument names,
        // and bindTilePieces takes the four together as one TileSequences.
        const TilePieces tilePieces = bindTilePieces(TileSequences{
            levelparts::prepareSequence(corridors, U"corridorFloor", centredArguments),
            levelparts::prepareSequence(corridors, U"corridorWalls", tileArguments),
            levelparts::prepareSequence(corridors, U"corridorDetails", tileArguments),
            levelparts::prepareSequence(corridors, U"corridorCeiling", centredArguments),
        });
        const LightPieces lightPieces = bindLightPieces(levelparts::prepareSequence(
            corridors, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"}));
        const CellPieces cellPieces = bindCellPieces(levelparts::prepareSequence(cells, U"golTile", {}),
                                                     levelparts::prepareSequence(cells, U"golTrigger", {}));
        // Taken after the models and pieces are loaded, so the later difference counts only what
        // the build adds above this high-water mark.
        const long baseMegabytes = peakMegabytes();

        // Build time covers only lifeLevel, not reading the models or binding the pieces.
        const auto buildStart = Clock::now();
        // The lambda wraps the level on both axes.
        const vmf::World world = lifeLevel(tilePieces, lightPieces, cellPieces, cellsW, cellsL, cellSize,
                                           [] { return WrapAround{true, true}; });
        const double buildSeconds = secondsSince(buildStart);
        const long builtMegabytes = peakMegabytes();
        // Connections are counted across every entity for the summary line.
        size_t connections = 0;
        for (const vmf::Entity& entity : world.entities) {
            connections += entity.connections.size();
        }

        // The directory is created only now; the catch removes it on any later failure.
        std::filesystem::create_directories(dir);
        const auto mapPath = dir / "life.vmf";
        const auto copyPath = dir / "copy.vmf";
        // Best of two, so that one hiccup of a shared machine does not decide.
        double writeSeconds = 1e30;
        double copySeconds = 1e30;
        // The second run writes and copies over the files the first run left, and each figure
        // keeps the faster of the two.
        for (int run = 0; run < 2; ++run) {
            const auto start = Clock::now();
            common::writeUtf8File(mapPath.string(), [&world](TextSink& sink) { vmf::showsWorld(world, sink); });
            writeSeconds = std::min(writeSeconds, secondsSince(start));
            copySeconds = std::min(copySeconds, copyFile(mapPath, copyPath));
        }
        // The size is that of the last written map, read before the directory is removed.
        const double megabytes = static_cast<double>(std::filesystem::file_size(mapPath)) / 1e6;
        std::filesystem::remove_all(dir);

        const double cellCount = static_cast<double>(cellsW) * cellsL;
        std::printf("Life level: %d x %d cells, %zu entities, %zu connections, %zu world solids\n", cellsW, cellsL,
                    world.entities.size(), connections, world.brushes.size());
        // Per-cell memory is the growth in MB times 1024 over the cell count: 40 MB of growth
        // gives 40 * 1024 / 40000, about 1.0 KB per cell.
        std::printf("Build: %.3f s, %.0f entities/s; peak memory %ld MB (%ld MB before), %.1f KB per cell\n",
                    buildSeconds, static_cast<double>(world.entities.size()) / buildSeconds, builtMegabytes,
                    baseMegabytes, static_cast<double>(builtMegabytes - baseMegabytes) * 1024.0 / cellCount);
        std::printf("VMF write: %.1f MB in %.3f s: %.1f MB/s\n", megabytes, writeSeconds, megabytes / writeSeconds);
        std::printf("File copy: %.1f MB in %.3f s: %.1f MB/s\n", megabytes, copySeconds, megabytes / copySeconds);
        // This ratio divides the two best times, which may come from different runs.
        std::printf("Write time / copy time: %.2f\n", writeSeconds / copySeconds);
        return 0;
    } catch (const std::exception& e) {
        // The non-throwing remove_all cleans up without masking the error, and flushing stdout
        // keeps the printed lines ahead of the message.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::fflush(stdout);
        std::fprintf(stderr, "LifeLevelBench: %s\n", e.what());
        return 1;
    }
}
