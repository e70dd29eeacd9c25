// Writes the compile batch file for 100,000 and for 200,000 compiled levels,
// as a run does, and compares the time with plainly copying a file of the
// same size; the two sizes show the cost growing in step with the list.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "App/BatchText.hpp"
#include "App/ConfigKeys.hpp"
#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/ConfigEntry.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::configfile;
using Clock = std::chrono::steady_clock;

// Every level compiled, with a result name of a typical length.
ConfigMap configFor(const std::vector<std::u32string>& names) {
    ConfigMap config;
    config[U"bspExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vbsp.exe"}};
    config[U"bspParams"] = {CEString{U""}};
    config[U"visExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vvis.exe"}};
    config[U"visParams"] = {CEString{U"-fast"}};
    config[U"radExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vrad.exe"}};
    config[U"radParams"] = {CEString{U"-both -final"}};
    for (const std::u32string& name : names) {
        config[app::levelKey(name, U".compile")] = {CEBool{true}};
        config[app::levelKey(name, U".result")] = {CEString{U"maps\\" + name + U".vmf"}};
    }
    return config;
}

std::vector<std::u32string> levelNames(int count) {
    std::vector<std::u32string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        names.push_back(fromUtf8("level" + std::to_string(i)));
    }
    return names;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("tarnwick-batch-bench-" + std::to_string(getpid()));
    try {
        std::filesystem::create_directories(dir);
        const auto batchPath = dir / "compile.bat";
        const auto copyPath = dir / "copy.bat";
        for (const int count : {100000, 200000}) {
            const std::vector<std::u32string> names = levelNames(count);
            const ConfigMap config = configFor(names);
            // Best of three, so that one hiccup of a shared machine does not decide.
            double writeSeconds = 1e30;
            double copySeconds = 1e30;
            for (int run = 0; run < 3; ++run) {
                const auto start = Clock::now();
                common::writeUtf8File(batchPath.string(),
                                      [&](TextSink& sink) { app::batchText(config, names, sink); });
                writeSeconds = std::min(writeSeconds, secondsSince(start));
                copySeconds = std::min(copySeconds, copyFile(batchPath, copyPath));
            }
            const double megabytes = static_cast<double>(std::filesystem::file_size(batchPath)) / 1e6;
            std::printf("Batch text: %d levels, %.1f MB in %.3f s: %.1f MB/s\n", count, megabytes, writeSeconds,
                        megabytes / writeSeconds);
            std::printf("File copy: %.1f MB in %.3f s: %.1f MB/s\n", megabytes, copySeconds,
                        megabytes / copySeconds);
            std::printf("Write time / copy time: %.2f\n", writeSeconds / copySeconds);
        }
        std::filesystem::remove_all(dir);
        return 0;
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::fflush(stdout);
        std::fprintf(stderr, "BatchTextBench: %s\n", e.what());
        return 1;
    }
}
