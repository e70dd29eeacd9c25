// Builds a 128 x 128 maze level and a 200 x 200 game-of-life level from the
// bundled corridor and game-of-life models, then writes each through the map
// writer and the text-file writer as a run does, and compares the write with
// plainly copying a file of the same size. Writing and copying take turns
// over five rounds, each into a path that does not exist yet; the medians and
// the median of the rounds' ratios are printed. Run from the repository's top
// folder, or give the two models' paths as the arguments.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Common/FatalError.hpp"
#include "Common/FileReader.hpp"
#include "Common/FileWriter.hpp"
#include "Common/TextSink.hpp"
#include "Levels/FloatStream.hpp"
#include "Levels/LifeCells.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/MazeLevel.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::levels;
using Clock = std::chrono::steady_clock;

// Endless multiples of 2^-24, as the run's stream holds.
class BenchStream final : public FloatStream {
public:
    // next never returns an empty value. Three xorshift steps update the state, and the low 24
    // bits divided by 2^24 give a float in [0, 1): low bits of 0x800000 yield 0.5.
    std::optional<float> next() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ & 0xFFFFFFu) / 16777216.0f;
    }

private:
    // A fixed start makes every run draw the same numbers and so build the same maze.
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The 1 MiB buffer is allocated before the clock starts, so only opening, reading, writing and
// closing are timed. The loop ends when fread returns zero. Closing the output is checked because
// buffered bytes are flushed then, and that write can fail.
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

// Takes the values by copy so sorting leaves the caller's array alone; with N = 5 it returns index
// 2, the middle value.
template <std::size_t N>
double median(std::array<double, N> values) {
    std::sort(values.begin(), values.end());
    return values[N / 2];
}

// The whole file is read as UTF-8 and its remaining text is handed to the parser at once.
levelparts::Collection readModel(const std::string& path) {
    common::LazyText text = common::readUtf8File(path);
    return levelparts::readLevelParts(common::readRest(text));
}

// The same eight names, in this order, go to the walls and details sequences, and after
// centerTiles to the floor and ceiling sequences.
const std::vector<std::u32string> tileFlags{U"wallW",    U"wallE",    U"wallN",    U"wallS",
                                            U"cornerNW", U"cornerSW", U"cornerNE", U"cornerSE"};

// The corridor model bound as the driver binds it.
TilePieces tilePieces(const levelparts::Collection& model) {
    // Nine names: centerTiles first, then the eight flags.
    std::vector<std::u32string> centred{U"centerTiles"};
    centred.insert(centred.end(), tileFlags.begin(), tileFlags.end());
    return bindTilePieces(TileSequences{levelparts::prepareSequence(model, U"corridorFloor", centred),
                                        levelparts::prepareSequence(model, U"corridorWalls", tileFlags),
                                        levelparts::prepareSequence(model, U"corridorDetails", tileFlags),
                                        levelparts::prepareSequence(model, U"corridorCeiling", centred)});
}

LightPieces lightPieces(const levelparts::Collection& model) {
    return bindLightPieces(
        levelparts::prepareSequence(model, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"}));
}

// Each round deletes both files first, so the write and the copy each create a new file, then
// records the write time, the copy time and their ratio.
void benchWrite(const char* name, const vmf::World& world, const std::filesystem::path& dir) {
    const auto mapPath = dir / "level.vmf";
    const auto copyPath = dir / "copy.vmf";
    constexpr std::size_t rounds = 5;
    std::array<double, rounds> writeSeconds{};
    std::array<double, rounds> copySeconds{};
    std::array<double, rounds> ratios{};
    for (std::size_t round = 0; round < rounds; ++round) {
        std::filesystem::remove(mapPath);
        std::filesystem::remove(copyPath);
        const auto start = Clock::now();
        common::writeUtf8File(mapPath.string(), [&world](TextSink& sink) { vmf::showsWorld(world, sink); });
        writeSeconds[round] = secondsSince(start);
        copySeconds[round] = copyFile(mapPath, copyPath);
        ratios[round] = writeSeconds[round] / copySeconds[round];
    }
    // The size comes from the last round's map and is read before the files are removed.
    const double megabytes = static_cast<double>(std::filesystem::file_size(mapPath)) / 1e6;
    std::filesystem::remove(mapPath);
    std::filesystem::remove(copyPath);

    const double write = median(writeSeconds);
    const double copy = median(copySeconds);
    std::printf("%s, VMF write: %.1f MB in %.3f s: %.1f MB/s (median of %zu rounds)\n", name, megabytes, write,
                megabytes / write, rounds);
    std::printf("%s, file copy: %.1f MB in %.3f s: %.1f MB/s (median of %zu rounds)\n", name, megabytes, copy,
                megabytes / copy, rounds);
    // The median of the per-round ratios pairs each write with the copy that ran right after it,
    // unlike dividing the two medians.
    std::printf("%s, write time / copy time: %.2f (median of the rounds' ratios)\n", name, median(ratios));
}

} // namespace

int main(int argc, char** argv) {
    // The process id in the name keeps two benchmarks running at once from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tarnwick-level-bench-" + std::to_string(getpid()));
    try {
        // Default paths are relative to the working directory.
        const levelparts::Collection corridors = readModel(argc > 1 ? argv[1] : "data/corridors.parts");
        const levelparts::Collection cells = readModel(argc > 2 ? argv[2] : "data/gameOfLife.parts");
        const TilePieces tiles = tilePieces(corridors);
        const LightPieces lights = lightPieces(corridors);
        std::filesystem::create_directories(dir);
        {
            // Each level gets a fresh stream in its own scope, so the maze starts from the fixed
            // state.
            BenchStream stream;
            benchWrite("Maze 128 x 128", genMaze(tiles, lights, 128, 128, stream), dir);
        }
        {
            // The cell sequences take no arguments.
            const CellPieces cellPieces = bindCellPieces(levelparts::prepareSequence(cells, U"golTile", {}),
                                                         levelparts::prepareSequence(cells, U"golTrigger", {}));
            benchWrite("Life 200 x 200",
                       lifeLevel(tiles, lights, cellPieces, 200, 200, 64.0f, [] { return WrapAround{true, true}; }),
                       dir);
        }
        std::filesystem::remove_all(dir);
        return 0;
    } catch (const std::exception& e) {
        // The error_code overload of remove_all does not throw, so cleanup cannot replace the
        // error being reported.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        // Flushing stdout first puts the figures printed so far ahead of the error line.
        std::fflush(stdout);
        std::fprintf(stderr, "LevelWriteBench: %s\n", e.what());
        return 1;
    }
}
