#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

TEST(ProgramEnd, UnwritableConsoleIsAFailure) {
    struct Case {
        const char* name;
        RunOptions options;
        std::string message;
    };
    RunOptions full;
    full.stdoutPath = "/dev/full";
    RunOptions brokenPipe;
    brokenPipe.stdoutBrokenPipe = true;
    const Case cases[] = {
        {"device full", full, "tarnwick: standard output: write failed\n"},
        // The reader of the pipe is gone: a failed write, not a silent death.
        {"broken pipe", brokenPipe, "tarnwick: standard output: write failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        putModels(scratch);
        scratch.put("run.cfg", modelKeys + outputKeys + seedKeys + "string levels.list = \"\";\n");

        const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"}, c.options);

        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, c.message);
        // The run stops at the banner, before it writes anything.
        EXPECT_EQ(scratch.entries(),
                  (std::vector<std::string>{"data/", "data/corridors.tlp", "data/life.tlp", "run.cfg"}));
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

TEST(ProgramEnd, RunningOutOfMemoryEndsWithOneLine) {
    if (underAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
    }
    Scratch scratch;
    putModels(scratch);
    scratch.put("run.cfg", oneMazeConfig("big", "big.vmf", 40000));

    RunOptions options;
    options.addressSpace = 256UL << 20;
    const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"}, options);

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tarnwick: out of memory\n");
    EXPECT_EQ(lastLine(result.out), "Generating level \"big\"...");
    EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"data/", "data/corridors.tlp", "data/life.tlp", "out/",
                                                           "out/compile.bat", "run.cfg"}));
}

// A maze whose map takes a good part of a second to write, so that a run
// can be caught in the middle of writing it.
std::string bigMazeConfig(int cells) { return oneMazeConfig("big", "big.vmf", cells); }

// The temporary files in the result directory.
std::vector<std::string> temporaryFiles(const Scratch& scratch) {
    std::vector<std::string> names;
    for (const std::string& entry : scratch.entries()) {
        if (entry.starts_with("out/.tarnwick-")) {
            names.push_back(entry);
        }
    }
    return names;
}

TEST(ProgramEnd, FileSizeLimitFailsTheWriteWithOneLine) {
    Scratch scratch;
    putModels(scratch);
    scratch.put("run.cfg", bigMazeConfig(16));
    scratch.put("out/big.vmf", "old map");

    RunOptions options;
    options.fileSize = 100000;
    const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"}, options);

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tarnwick: out/big.vmf: writeFile: resource exhausted (File too large)\n");
    EXPECT_EQ(lastLine(result.out), "Generating level \"big\"...");
    EXPECT_EQ(scratch.bytes("out/big.vmf"), "old map");
    EXPECT_EQ(temporaryFiles(scratch), std::vector<std::string>{});
}

// Pauses the run in the middle of writing its map, past the first buffer and
// well before the end, so that what follows finds the map's temporary file
// however the machine schedules the two processes. False when the run ended
// before it could be caught there, or wrote its map to the end meanwhile; it
// is then running, or has ended.
bool pausedWhileWritingMap(const Scratch& scratch, RunningTarnwick& run) {
    while (!run.ended()) {
        for (const std::string& name : temporaryFiles(scratch)) {
            // The batch file's may be gone again when its size is asked for.
            std::error_code ec;
            const auto size = std::filesystem::file_size(scratch.dir() / name, ec);
            if (ec || size <= 65536) {
                continue;
            }
            if (!run.pause()) {
                return false;
            }
            if (std::filesystem::exists(scratch.dir() / name, ec)) {
                return true;
            }
            run.resume();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(ProgramEnd, EndingSignalTakesTheUnfinishedMapAlong) {
    struct Case {
        const char* name;
        int signal;
        bool ignoredAtStart;
        int cells;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false, 96},
        {"SIGINT", SIGINT, false, 96},
        {"SIGHUP", SIGHUP, false, 96},
        // Started under nohup: the hangup does not end the run, which writes
        // the whole map, so a smaller one.
        {"SIGHUP ignored", SIGHUP, true, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run that a busy machine lets finish its map before it is caught
        // shows nothing: it is run again.
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            Scratch scratch;
            putModels(scratch);
            scratch.put("run.cfg", bigMazeConfig(c.cells));
            scratch.put("out/big.vmf", "old map");
            RunOptions options;
            options.ignoredSignal = c.ignoredAtStart ? c.signal : 0;
            RunningTarnwick run = startTarnwick(scratch.dir(), {"run.cfg"}, options);
            caught = pausedWhileWritingMap(scratch, run);
            if (!caught) {
                run.wait();
                continue;
            }
            ASSERT_EQ(::kill(run.pid(), c.signal), 0);
            run.resume();
            const RunResult result = run.wait();

            EXPECT_EQ(result.err, "");
            EXPECT_EQ(temporaryFiles(scratch), std::vector<std::string>{});
            if (c.ignoredAtStart) {
                EXPECT_EQ(result.exitStatus, 0);
                EXPECT_EQ(lastLine(result.out), "Done.");
                EXPECT_TRUE(scratch.bytes("out/big.vmf").starts_with("viewsettings{\r\n"));
            } else {
                EXPECT_EQ(result.signal, c.signal);
                EXPECT_EQ(lastLine(result.out), "Generating level \"big\"...");
                EXPECT_EQ(scratch.bytes("out/big.vmf"), "old map");
            }
        }
        EXPECT_TRUE(caught);
    }
}

} // namespace
} // namespace tarnwick::e2e
