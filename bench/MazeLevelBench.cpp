// Generates a 128 x 128 maze level from the small corridor model of the
// tests and writes it to a file as a run does, then copies a file of the
// same size as the reference. Run from the repository's top folder, or give
// the model's path as the argument.

#include <algorithm>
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
#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/FloatStream.hpp"
#include "Levels/MazeLevel.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::levels;
using Clock = std::chrono::steady_clock;

// Used as both width and height, so the cells/s figure divides 128 * 128 = 16384 cells by the
// level time.
constexpr int32_t side = 128;

// Endless multiples of 2^-24, as the run's stream holds.
class BenchStream final : public FloatStream {
public:
    // A 64-bit xorshift with shifts 13, 7 and 17; it never returns an empty optional. The low 24
    // bits over 2^24 give a value in [0, 1), e.g. 0xFFFFFF gives 16777215/16777216, just below 1,
    // which a float holds exactly.
    std::optional<float> next() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ & 0xFFFFFFu) / 16777216.0f;
    }

private:
    // Must be nonzero, since xorshift maps a zero state to zero forever. Every stream starts from
    // this seed, so each run draws the same numbers.
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Copies in 1 MiB chunks. The clock starts before opening and stops after closing the output, so
// the flush at close is timed. It throws FatalError if either file fails to open, a write is
// short, or closing the output fails.
double copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::vector<char> buffer(size_t{1} << 20);
    const auto start = Clock::now();
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (in == nullptr || out == nullptr) {
        throw FatalError("Couldn't open the copy files");
    }
    // The loop ends at the first read that returns no bytes.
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
    // Buffered data is written out at close, so a failed close can mean a short copy.
    if (std::fclose(out) != 0) {
        throw FatalError("Copy close failed");
    }
    return secondsSince(start);
}

struct Corridors {
    TilePieces tiles;
    LightPieces lights;
};

// The model bound as the driver binds it.
Corridors loadCorridors(const std::string& path) {
    // Floor and ceiling sequences are prepared with "centerTiles" followed by the eight wall and
    // corner names. Walls and details get the eight names only, and lights get four names of their
    // own.
    common::LazyText text = common::readUtf8File(path);
    const levelparts::Collection model = levelparts::readLevelParts(common::readRest(text));
    const std::vector<std::u32string> flags{U"wallW",    U"wallE",    U"wallN",    U"wallS",
                                            U"cornerNW", U"cornerSW", U"cornerNE", U"cornerSE"};
    std::vector<std::u32string> centred{U"centerTiles"};
    centred.insert(centred.end(), flags.begin(), flags.end());
    return Corridors{
        bindTilePieces(TileSequences{levelparts::prepareSequence(model, U"corridorFloor", centred),
                                     levelparts::prepareSequence(model, U"corridorWalls", flags),
                                     levelparts::prepareSequence(model, U"corridorDetails", flags),
                                     levelparts::prepareSequence(model, U"corridorCeiling", centred)}),
        bindLightPieces(
            levelparts::prepareSequence(model, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"})),
    };
}

} // namespace

int main(int argc, char** argv) {
    // Named after the process id so that runs at the same time never share files. The folder is
    // removed both on success and on an exception.
    const auto dir = std::filesystem::temp_directory_path() / ("tarnwick-maze-bench-" + std::to_string(getpid()));
    try {
        // Loaded once, outside any timing. The default path is relative to the working folder.
        const Corridors corridors = loadCorridors(argc > 1 ? argv[1] : "tests/fixtures/SmallCorridors.parts");
        std::filesystem::create_directories(dir);
        const auto mapPath = dir / "maze.vmf";
        const auto copyPath = dir / "copy.vmf";

        // Best of three, so that one hiccup of a shared machine does not decide.
        double generateSeconds = 1e30;
        // Starting at 1e30 makes the first run's time the minimum.
        double levelSeconds = 1e30;
        double copySeconds = 1e30;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            // Both timings start here. generateSeconds is taken inside the callback once genMaze
            // returns, so it is generation alone, while levelSeconds adds writing and closing the
            // file.
            common::writeUtf8File(mapPath.string(), [&](TextSink& sink) {
                BenchStream stream;
                const vmf::World world = genMaze(corridors.tiles, corridors.lights, side, side, stream);
                generateSeconds = std::min(generateSeconds, secondsSince(start));
                vmf::showsWorld(world, sink);
            });
            levelSeconds = std::min(levelSeconds, secondsSince(start));
            // Copies the file just written, so the reference moves the same number of bytes.
            copySeconds = std::min(copySeconds, copyFile(mapPath, copyPath));
        }
        // Read before the folder is removed. The size is in decimal megabytes.
        const double megabytes = static_cast<double>(std::filesystem::file_size(mapPath)) / 1e6;
        std::filesystem::remove_all(dir);

        std::printf("Maze level %d x %d: %.1f MB in %.3f s (generation %.3f s): %.1f MB/s, %.0f cells/s\n", side,
                    side, megabytes, levelSeconds, generateSeconds, megabytes / levelSeconds,
                    static_cast<double>(side) * side / levelSeconds);
        std::printf("File copy: %.1f MB in %.3f s: %.1f MB/s\n", megabytes, copySeconds, megabytes / copySeconds);
        // Above 1 means making the level took longer than copying its file.
        std::printf("Level time / copy time: %.1f\n", levelSeconds / copySeconds);
        return 0;
    } catch (const std::exception& e) {
        // The error_code form of remove_all keeps cleanup from throwing out of the handler.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        // Flushes stdout so that lines already printed appear before the message on stderr.
        std::fflush(stdout);
        std::fprintf(stderr, "MazeLevelBench: %s\n", e.what());
        return 1;
    }
}
