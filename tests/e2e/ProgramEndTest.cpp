#include <gtest/gtest.h>

#include <string>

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
    scratch.put("run.cfg", modelKeys + outputKeys + seedKeys +
                               "string levels.list = \"big\";\n"
                               "levels.big { bool compile = false; string result = \"big.vmf\"; string type = \"maze\";"
                               " int cellsW = 40000; int cellsL = 40000; }\n");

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

} // namespace
} // namespace tarnwick::e2e
