// Whole runs of the program, as a user starts it, on one level each with the
// bundled models: a 128 x 128 maze and a 200 x 200 game of life, each beside
// copying its map file in the same run; then the peak memory of mazes from
// 64 x 64 to 600 x 600 cells (the largest into /dev/null) and of games of
// life from 50 x 50 to 400 x 400, which should not grow with the map. Run from the repository root (data/ holds the models);
// the program is the tarnwick built beside this benchmark.
//
// Two copies are the reference, each a whole process: `cp` over the last
// copy, as the program's map replaces the last map, and `dd conv=fsync`,
// which also waits for the disk as the program does before it renames its
// temporary file over the map.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.hpp"
#include "Common/FatalError.hpp"

extern char** environ;

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;

struct Process {
    double wall;
    double cpu;
    long peakKilobytes;
};

// Runs the command with its output thrown away and returns what it cost.
Process run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        throw FatalError("Couldn't start " + command[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw FatalError(command[0] + " failed");
    }
    const double wall = secondsSince(start);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

std::string programPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        throw FatalError("Couldn't find this benchmark's own path");
    }
    self[n] = '\0';
    return (std::filesystem::path(self).parent_path().parent_path() / "tarnwick").string();
}

// A configuration of one level; `result` is joined to `resultDir`.
std::string config(const std::string& resultDir, const std::string& result, const std::string& type, int cellsW,
                   int cellsL) {
    const std::string data = std::filesystem::absolute("data").string() + "/";
    return "string dataDir = \"" + data + "\";\n"
           "string model.corridors = \"corridors.parts\";\nstring model.gameOfLife = \"gameOfLife.parts\";\n"
           "string resultDir = \"" + resultDir + "\";\nstring compileBat = \"compile.bat\";\n"
           "string levels.list = \"a\";\nbool seed.specified = true;\nint seed.value = 20150817;\n"
           "bool levels.a.compile = false;\nstring levels.a.result = \"" + result + "\";\n"
           "string levels.a.type = \"" + type + "\";\nint levels.a.cellsW = " + std::to_string(cellsW) +
           ";\nint levels.a.cellsL = " + std::to_string(cellsL) +
           ";\nfloat levels.a.cellSize = 64.0;\nbool levels.a.wrapAroundX = true;\nbool levels.a.wrapAroundZ = true;\n";
}

std::string writeConfig(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir / (name + ".cfg");
    std::ofstream(path) << text;
    return path.string();
}

// Five rounds of the run, `cp` and `dd`, in turn; medians of each and of
// the rounds' ratios.
void compareWithCopies(const char* name, const std::string& program, const std::filesystem::path& dir,
                       const std::string& type, int cells) {
    const std::string configPath = writeConfig(dir, name, config(dir.string(), "map.vmf", type, cells, cells));
    const std::string map = (dir / "map.vmf").string();
    const std::string copy = (dir / "copy.vmf").string();
    run({program, configPath}); // the first round's targets exist, as in every later one
    run({"cp", map, copy});
    std::vector<double> walls, cpus, peaks, cps, dds, cpRatios, ddRatios;
    for (int round = 0; round < 5; ++round) {
        const Process level = run({program, configPath});
        const Process cp = run({"cp", map, copy});
        const Process dd = run({"dd", "if=" + map, "of=" + copy, "bs=1M", "conv=fsync", "status=none"});
        walls.push_back(level.wall);
        cpus.push_back(level.cpu);
        peaks.push_back(static_cast<double>(level.peakKilobytes) / 1024.0);
        cps.push_back(cp.wall);
        dds.push_back(dd.wall);
        cpRatios.push_back(level.wall / cp.wall);
        ddRatios.push_back(level.wall / dd.wall);
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(map)) / 1e6;
    std::printf("%s: %.1f MB map\n", name, megabytes);
    std::printf("  whole run: %.3f s wall (%.3f s cpu): %.0f MB/s; peak memory %.1f MB\n", median(walls),
                median(cpus), megabytes / median(walls), median(peaks));
    std::printf("  cp of the map:              %.3f s; run / cp: %.2f\n", median(cps), median(cpRatios));
    std::printf("  dd conv=fsync of the map:   %.3f s; run / dd: %.2f\n", median(dds), median(ddRatios));
    std::filesystem::remove(map);
    std::filesystem::remove(copy);
}

void peakMemory(const std::string& program, const std::filesystem::path& dir, const std::string& type, int cells,
                bool intoDevNull) {
    const std::string name = (type == "maze" ? "maze" : "life") + std::to_string(cells);
    const std::string configPath =
        intoDevNull ? writeConfig(dir, name, config("/dev", "null", type, cells, cells))
                    : writeConfig(dir, name, config(dir.string(), name + ".vmf", type, cells, cells));
    const Process level = run({program, configPath});
    const double megabytes =
        intoDevNull ? 0.0 : static_cast<double>(std::filesystem::file_size(dir / (name + ".vmf"))) / 1e6;
    std::printf("  %-12s %4d x %-4d: peak memory %6.1f MB, %.2f s, %s\n", type.c_str(), cells, cells,
                static_cast<double>(level.peakKilobytes) / 1024.0, level.wall,
                intoDevNull ? "map into /dev/null" : (std::to_string(static_cast<long>(megabytes)) + " MB map").c_str());
    if (!intoDevNull) {
        std::filesystem::remove(dir / (name + ".vmf"));
    }
}

} // namespace

int main() {
    return runBench("LevelBench", [] {
        const std::string program = programPath();
        const ScratchDir scratch("tarnwick-level-bench");
        compareWithCopies("Maze 128 x 128", program, scratch.path(), "maze", 128);
        compareWithCopies("Game of life 200 x 200", program, scratch.path(), "game of life", 200);
        // A maze carves its cells before the first byte is written: that
        // walk over the cell graph is all that grows with its size.
        std::printf("Peak memory by level size:\n");
        for (const int cells : {64, 128, 256}) {
            peakMemory(program, scratch.path(), "maze", cells, false);
        }
        peakMemory(program, scratch.path(), "maze", 600, true);
        for (const int cells : {50, 200, 400}) {
            peakMemory(program, scratch.path(), "game of life", cells, true);
        }
    });
}
