#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

// Two mazes of one size: "shown" goes to the descriptor the case names,
// "kept" into a file, to compare with (equal mazes of one run are equal).
std::string descriptorConfig(const std::string& target) {
    return modelKeys + outputKeys + seedKeys +
           "string levels.list = \"shown kept\";\n"
           "levels.shown { bool compile = false; string result = \"" + target +
           "\"; string type = \"maze\"; int cellsW = 6; int cellsL = 5; }\n"
           "levels.kept { bool compile = false; string result = \"kept.vmf\"; string type = \"maze\";"
           " int cellsW = 6; int cellsL = 5; }\n";
}

// The console of the run, with the map where the run wrote it: after the
// line that starts its level.
std::string consoleWithMap(const std::string& map) {
    std::string console = successConsole("7", {"shown", "kept"});
    const std::string before = "Generating level \"shown\"...\n";
    console.insert(console.find(before) + before.size(), map);
    return console;
}

// All a file holds, read through its own descriptor from the start.
std::string bytesOf(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

void putBytes(int fd, const std::string& bytes) {
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

enum class Opened { Pipe, Truncated, Appended, AppendedThenDeleted };

TEST(DescriptorResult, IsWrittenToTheInheritedDescriptorWhereItStands) {
    struct Case {
        const char* name;
        std::string target;
        int number; // the child's descriptor
        Opened opened;
    };
    const Case cases[] = {
        {"/dev/stdout into a pipe", "/dev/stdout", 1, Opened::Pipe},
        // As `{ echo earlier; tarnwick run.cfg; } > log`: what came first stays.
        {"/dev/stdout into a file opened with >", "/dev/stdout", 1, Opened::Truncated},
        {"/dev/stdout into a file opened with >>", "/dev/stdout", 1, Opened::Appended},
        {"/dev/stdout into a file deleted since", "/dev/stdout", 1, Opened::AppendedThenDeleted},
        {"/dev/stderr into a file opened with 2>>", "/dev/stderr", 2, Opened::Appended},
        {"/dev/fd/N of a further descriptor", "/dev/fd/5", 5, Opened::Appended},
        {"/proc/self/fd/N", "/proc/self/fd/5", 5, Opened::Appended},
        {"a link to /dev/stdout", "to-stdout", 1, Opened::Appended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        putModels(scratch);
        scratch.put("run.cfg", descriptorConfig(c.target));
        if (c.target == "to-stdout") {
            std::filesystem::create_directories(scratch.dir() / "out");
            std::filesystem::create_symlink("/dev/stdout", scratch.dir() / "out/to-stdout");
        }
        const std::string earlier = "earlier line\n";
        const std::string log = (scratch.dir().parent_path() / "log.txt").string();
        int given = -1;
        int readEnd = -1;
        if (c.opened == Opened::Pipe) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            readEnd = ends[0];
            given = ends[1];
        } else {
            if (c.opened != Opened::Truncated) {
                const int first = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ASSERT_GE(first, 0);
                putBytes(first, earlier);
                ::close(first);
            }
            const int append = c.opened == Opened::Truncated ? O_TRUNC : O_APPEND;
            given = ::open(log.c_str(), O_RDWR | O_CREAT | append, 0644);
            ASSERT_GE(given, 0);
            if (c.opened == Opened::Truncated) {
                putBytes(given, earlier);
            }
            if (c.opened == Opened::AppendedThenDeleted) {
                ASSERT_EQ(::unlink(log.c_str()), 0);
            }
        }
        if (readEnd >= 0) {
            putBytes(given, earlier);
        }
        // The pipe is read while the run writes it, so that a map larger
        // than its buffer does not stall the run.
        std::string piped;
        std::thread reading;
        if (readEnd >= 0) {
            reading = std::thread([&] {
                char buffer[65536];
                for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;) {
                    piped.append(buffer, static_cast<std::size_t>(n));
                }
            });
        }
        RunOptions options;
        options.descriptors = {{c.number, given}};
        RunningTarnwick run = startTarnwick(scratch.dir(), {"run.cfg"}, options);
        std::string written;
        if (readEnd >= 0) {
            // Only the child holds the pipe's writing end now, so the reader
            // meets the pipe's end when the run ends.
            ::close(given);
            reading.join();
            ::close(readEnd);
            written = piped;
        }
        const RunResult result = run.wait();
        if (readEnd < 0) {
            written = bytesOf(given);
            ::close(given);
        }

        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const std::string map = scratch.bytes("out/kept.vmf");
        ASSERT_TRUE(map.starts_with("viewsettings{\r\n"));
        ASSERT_GT(map.size(), 65536U);
        if (c.number == 1) {
            EXPECT_EQ(written, earlier + consoleWithMap(map));
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(written, earlier + map);
            EXPECT_EQ(result.out, successConsole("7", {"shown", "kept"}));
            EXPECT_EQ(result.err, "");
        }
        // Nothing replaced or created for it: no stray file, no "log.txt (deleted)".
        EXPECT_EQ(std::filesystem::exists(log), c.opened == Opened::Truncated || c.opened == Opened::Appended);
        std::vector<std::string> expected = {"data/", "data/corridors.tlp", "data/life.tlp", "out/",
                                             "out/compile.bat", "out/kept.vmf", "run.cfg"};
        if (c.target == "to-stdout") {
            expected.insert(expected.begin() + 6, "out/to-stdout");
        }
        EXPECT_EQ(scratch.entries(), expected);
        if (c.target == "to-stdout") {
            EXPECT_TRUE(std::filesystem::is_symlink(scratch.dir() / "out/to-stdout"));
        }
    }
}

TEST(DescriptorResult, DescriptorThatIsNotOpenForWritingFailsLikeAnyOpen) {
    struct Case {
        const char* name;
        std::string target;
        bool readOnly; // given to the child opened for reading only
    };
    const Case cases[] = {
        {"not open", "/dev/fd/900", false},
        {"open for reading only", "/dev/fd/900", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        putModels(scratch);
        scratch.put("run.cfg", descriptorConfig(c.target));
        scratch.put("input.txt", "read only\n");
        RunOptions options;
        const int input = ::open((scratch.dir() / "input.txt").c_str(), O_RDONLY);
        ASSERT_GE(input, 0);
        if (c.readOnly) {
            options.descriptors = {{900, input}};
        }
        const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"}, options);
        ::close(input);

        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, "tarnwick: /dev/fd/900: openFile: invalid argument (Bad file descriptor)\n");
        EXPECT_EQ(lastLine(result.out), "Generating level \"shown\"...");
        EXPECT_EQ(scratch.bytes("input.txt"), "read only\n");
    }
}

} // namespace
} // namespace tarnwick::e2e
