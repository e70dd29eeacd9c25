// Writes a generated map of about a million sides through the map writer and
// the text-file writer, as a run does, and compares the speed with plainly
// copying a file of the same size. Writing and copying take turns over
// several rounds, each into a path that does not exist yet (replacing a
// large file costs extra on some file systems, for either); the medians and
// the median of the rounds' ratios are printed.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Common/FatalError.hpp"
#include "Common/FileWriter.hpp"
#include "Common/TextSink.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::vmf;
using Clock = std::chrono::steady_clock;

constexpr int solidsPerRow = 400;
constexpr int solidCount = 166667; // six sides each

// Grid of boxes built from the six start planes, with mixed materials,
// fractional texture shifts and negative coordinates, plus logic entities.
World generatedWorld() {
    const Plane* starts[] = {&nodrawPlaneB(), &nodrawPlaneT(), &nodrawPlaneW(),
                             &nodrawPlaneE(), &nodrawPlaneN(), &nodrawPlaneS()};
    const char* materials[] = {"TOOLS/TOOLSNODRAW", "DEV/DEV_MEASUREGENERIC01B", "BRICK/BRICKWALL031D",
                               "CONCRETE/CONCRETEFLOOR028A"};
    World world;
    world.brushes.reserve(solidCount);
    for (int i = 0; i < solidCount; ++i) {
        const float x = static_cast<float>((i % solidsPerRow) * 64 - 12800);
        const float z = static_cast<float>((i / solidsPerRow) * 64 - 12800);
        const float y = static_cast<float>((i % 7) * 16) + 0.5f;
        Brush brush;
        brush.planes.reserve(6);
        for (int s = 0; s < 6; ++s) {
            Plane plane = *starts[s];
            plane.p0 = Vec3{x, y, z};
            plane.visuals.materialName = materials[(i + s) % 4];
            plane.visuals.uaxis.shift = static_cast<float>(i % 512) * 0.125f;
            plane.visuals.vaxis.shift = -static_cast<float>(s) * 3.75f;
            brush.planes.push_back(plane);
        }
        if (i % 5 == 0) {
            brush.editor = Editor{i / 5};
        }
        world.brushes.push_back(std::move(brush));
    }
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "t" + std::to_string(i);
        world.entities.push_back(Entity{
            {EPString{"classname", "logic_relay"}, EPString{"targetname", name},
             EPVec3{"origin", {static_cast<float>(i), -4.5f, 0.25f}}, EPInt{"StartDisabled", 1},
             EPFloat{"wait", 0.5f}},
            {EConnection{"OnTrigger", "t" + std::to_string(i + 1), "Trigger", "", 0, -1},
             EConnection{"OnTrigger", name, "Disable", "", 1.5f, 1}},
            {}});
    }
    for (int i = 0; i < solidCount / 5; ++i) {
        world.groups.push_back(Group{i});
    }
    return world;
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

template <std::size_t N>
double median(std::array<double, N> values) {
    std::sort(values.begin(), values.end());
    return values[N / 2];
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("tarnwick-vmf-bench-" + std::to_string(getpid()));
    try {
        const World world = generatedWorld();
        size_t sides = 0;
        for (const Brush& brush : world.brushes) {
            sides += brush.planes.size();
        }

        std::filesystem::create_directories(dir);
        const auto mapPath = dir / "bench.vmf";
        const auto copyPath = dir / "copy.vmf";

        constexpr std::size_t rounds = 5;
        std::array<double, rounds> writeSeconds{};
        std::array<double, rounds> copySeconds{};
        std::array<double, rounds> ratios{};
        for (std::size_t round = 0; round < rounds; ++round) {
            std::filesystem::remove(mapPath);
            std::filesystem::remove(copyPath);
            const auto start = Clock::now();
            common::writeUtf8File(mapPath.string(), [&world](TextSink& sink) { showsWorld(world, sink); });
            writeSeconds[round] = secondsSince(start);
            copySeconds[round] = copyFile(mapPath, copyPath);
            ratios[round] = writeSeconds[round] / copySeconds[round];
        }
        const double megabytes = static_cast<double>(std::filesystem::file_size(mapPath)) / 1e6;
        std::filesystem::remove_all(dir);

        const double write = median(writeSeconds);
        const double copy = median(copySeconds);
        const double fastestWrite = *std::min_element(writeSeconds.begin(), writeSeconds.end());
        const double fastestCopy = *std::min_element(copySeconds.begin(), copySeconds.end());
        std::printf("VMF write: %zu sides, %.1f MB in %.3f s: %.1f MB/s (median of %zu rounds; fastest %.3f s)\n",
                    sides, megabytes, write, megabytes / write, rounds, fastestWrite);
        std::printf("File copy: %.1f MB in %.3f s: %.1f MB/s (median of %zu rounds; fastest %.3f s)\n", megabytes,
                    copy, megabytes / copy, rounds, fastestCopy);
        std::printf("Write time / copy time: %.2f (median of the rounds' ratios)\n", median(ratios));
        return 0;
    } catch (const std::exception& e) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::fflush(stdout);
        std::fprintf(stderr, "VmfWriteBench: %s\n", e.what());
        return 1;
    }
}
