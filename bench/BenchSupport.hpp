#pragma once

// What the benchmarks share: timing, a stream of random floats like the
// run's, and writing a text beside copying a file of the same size, the
// reference every figure is given against.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/FloatStream.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"

namespace tarnwick::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Endless multiples of 2^-24, as the run's stream holds.
class BenchStream final : public levels::FloatStream {
public:
    std::optional<float> next() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ & 0xFFFFFFu) / 16777216.0f;
    }

private:
    uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

inline levelparts::Collection readModel(const std::string& path) {
    common::LazyText text = common::readUtf8File(path);
    return levelparts::readLevelPartsUtf8(common::readRestUtf8(text));
}

// A directory of its own under the system's temporary directory, removed
// with everything in it when the benchmark ends.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline double copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::vector<char> buffer(std::size_t{1} << 20);
    const auto start = Clock::now();
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (in == nullptr || out == nullptr) {
        throw FatalError("Couldn't open the copy files");
    }
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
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

struct WriteFigures {
    double megabytes;
    double writeSeconds; // median
    double copySeconds;  // median
    double ratio;        // median of the rounds' write / copy
};

// Writes the text through the program's file writer, then copies the file,
// round after round, each time into new paths (replacing a large file costs
// more than creating one), so that both see the same machine.
inline WriteFigures writeAgainstCopy(const std::filesystem::path& dir, const std::function<void(TextSink&)>& produce,
                                     int rounds = 5) {
    const auto textPath = dir / "text.out";
    const auto copyPath = dir / "copy.out";
    std::vector<double> writes;
    std::vector<double> copies;
    std::vector<double> ratios;
    double megabytes = 0;
    for (int round = 0; round < rounds; ++round) {
        std::filesystem::remove(textPath);
        std::filesystem::remove(copyPath);
        const auto start = Clock::now();
        common::writeUtf8File(textPath.string(), produce);
        writes.push_back(secondsSince(start));
        copies.push_back(copyFile(textPath, copyPath));
        ratios.push_back(writes.back() / copies.back());
        megabytes = static_cast<double>(std::filesystem::file_size(textPath)) / 1e6;
    }
    std::filesystem::remove(textPath);
    std::filesystem::remove(copyPath);
    return {megabytes, median(writes), median(copies), median(ratios)};
}

inline void printWriteFigures(const char* what, const WriteFigures& f, int rounds = 5) {
    std::printf("%s: %.1f MB in %.3f s: %.1f MB/s (median of %d rounds)\n", what, f.megabytes, f.writeSeconds,
                f.megabytes / f.writeSeconds, rounds);
    std::printf("  copying a file of the same size: %.3f s: %.1f MB/s; write time / copy time: %.2f\n",
                f.copySeconds, f.megabytes / f.copySeconds, f.ratio);
}

// Runs a benchmark's body; a failure is one line on standard error.
inline int runBench(const char* name, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

} // namespace tarnwick::bench
