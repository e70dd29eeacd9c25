#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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
std::string descriptorConfig(const std::string& target, int cellsW = 6) {
    const std::string size = "int cellsW = " + std::to_string(cellsW) + "; int cellsL = 5; }\n";
    return modelKeys + outputKeys + seedKeys +
           "string levels.list = \"shown kept\";\n"
           "levels.shown { bool compile = false; string result = \"" + target +
           "\"; string type = \"maze\"; " + size +
           "levels.kept { bool compile = false; string result = \"kept.vmf\"; string type = \"maze\"; " + size;
}

// Every occurrence of "<pid>" in text replaced by the pid.
std::string withPid(std::string text, pid_t pid) {
    const std::string mark = "<pid>";
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
        text.replace(at, mark.size(), std::to_string(pid));
    }
    return text;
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

enum class Opened { Pipe, Truncated, Appended, AppendedUnderCallersLock, AppendedThenDeleted };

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
        // As `flock log -c 'tarnwick run.cfg >> log'`: the caller holds a
        // lock on its own open of the file, which the run must not wait for.
        {"/dev/stdout into a file whose lock the caller holds", "/dev/stdout", 1, Opened::AppendedUnderCallersLock},
        {"/dev/stdout into a file deleted since", "/dev/stdout", 1, Opened::AppendedThenDeleted},
        {"/dev/stderr into a file opened with 2>>", "/dev/stderr", 2, Opened::Appended},
        {"/dev/fd/N of a further descriptor", "/dev/fd/5", 5, Opened::Appended},
        {"/proc/self/fd/N", "/proc/self/fd/5", 5, Opened::Appended},
        // The folders of the run's one thread name the same descriptors.
        {"/proc/thread-self/fd/N", "/proc/thread-self/fd/5", 5, Opened::Appended},
        {"/proc/self/task/<tid>/fd/N", "/proc/self/task/<pid>/fd/5", 5, Opened::Appended},
        {"/proc/<pid>/task/<tid>/fd/N", "/proc/<pid>/task/<pid>/fd/5", 5, Opened::Appended},
        {"a link to /dev/stdout", "to-stdout", 1, Opened::Appended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        putModels(scratch);
        if (c.target == "to-stdout") {
            std::filesystem::create_directories(scratch.dir() / "out");
            std::filesystem::create_symlink("/dev/stdout", scratch.dir() / "out/to-stdout");
        }
        const std::string earlier = "earlier line\n";
        const std::string log = (scratch.dir().parent_path() / "log.txt").string();
        int given = -1;
        int readEnd = -1;
        int holder = -1;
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
            if (c.opened == Opened::AppendedUnderCallersLock) {
                holder = ::open(log.c_str(), O_RDONLY);
                ASSERT_GE(holder, 0);
                ASSERT_EQ(::flock(holder, LOCK_EX), 0);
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
        // The run's own pid is also the id of its one thread.
        options.beforeStart = [&](pid_t pid) { scratch.put("run.cfg", descriptorConfig(withPid(c.target, pid))); };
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
        if (holder >= 0) {
            ::close(holder);
        }

        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const std::string map = scratch.bytes("out/kept.vmf");
        // Not an assertion: a row that fails leaves the others to run.
        EXPECT_TRUE(map.starts_with("viewsettings{\r\n"));
        EXPECT_GT(map.size(), 65536U);
        if (c.number == 1) {
            EXPECT_EQ(written, earlier + consoleWithMap(map));
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(written, earlier + map);
            EXPECT_EQ(result.out, successConsole("7", {"shown", "kept"}));
            EXPECT_EQ(result.err, "");
        }
        // Nothing replaced or created for it: no stray file, no "log.txt (deleted)".
        EXPECT_EQ(std::filesystem::exists(log), c.opened != Opened::Pipe && c.opened != Opened::AppendedThenDeleted);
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

// Pauses the run once the file behind fd holds more than size bytes; false
// when the run ended first.
bool pausedPast(RunningTarnwick& run, int fd, off_t size) {
    while (!run.ended()) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > size) {
            return run.pause();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// As `( exec >> log; tarnwick big.cfg; sleep 60 ) &` killed while it writes,
// then `tarnwick big.cfg >> log`: the open file of the first run stays open
// in its parent, and the second run must not wait for anything of it.
TEST(DescriptorResult, RunKilledWhileWritingLeavesTheStreamFreeForTheNext) {
    Scratch scratch;
    putModels(scratch);
    scratch.put("run.cfg", oneMazeConfig("big", "/dev/stdout", 96));
    const std::string log = (scratch.dir().parent_path() / "log.txt").string();
    const std::string earlier = "earlier line\n";
    const std::string done = "\nDone.\n";
    std::string console = successConsole("7", {"big"});
    const std::string beforeMap = console.substr(0, console.size() - done.size());
    // A run that a busy machine lets finish its map before it is caught
    // shows nothing: it is run again.
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        const int first = ::open(log.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND, 0644);
        ASSERT_GE(first, 0);
        putBytes(first, earlier);
        RunOptions options;
        options.descriptors = {{1, first}};
        RunningTarnwick killed = startTarnwick(scratch.dir(), {"run.cfg"}, options);
        if (!pausedPast(killed, first, static_cast<off_t>(earlier.size() + beforeMap.size() + 65536))) {
            killed.wait();
            ::close(first);
            continue;
        }
        ASSERT_EQ(::kill(killed.pid(), SIGTERM), 0);
        killed.resume();
        EXPECT_EQ(killed.wait().signal, SIGTERM);

        const int second = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(second, 0);
        options.descriptors = {{1, second}};
        const RunResult next = runTarnwick(scratch.dir(), {"run.cfg"}, options);
        ::close(second);
        const std::string bytes = bytesOf(first);
        ::close(first);
        EXPECT_EQ(next.exitStatus, 0) << next.err;
        EXPECT_EQ(next.err, "");

        // earlier, the part of the map the first run wrote, the second run whole.
        ASSERT_TRUE(bytes.starts_with(earlier + beforeMap));
        const std::size_t secondStart = bytes.find(beforeMap, earlier.size() + 1);
        ASSERT_NE(secondStart, std::string::npos);
        const std::string firstPart = bytes.substr(earlier.size(), secondStart - earlier.size());
        const std::string secondPart = bytes.substr(secondStart);
        ASSERT_TRUE(secondPart.ends_with(done));
        const std::string map = secondPart.substr(beforeMap.size(), secondPart.size() - beforeMap.size() - done.size());
        ASSERT_TRUE(map.starts_with("viewsettings{\r\n"));
        caught = firstPart.size() < beforeMap.size() + map.size();
        if (caught) {
            EXPECT_GT(firstPart.size(), beforeMap.size() + 65536);
            EXPECT_EQ(firstPart, beforeMap + map.substr(0, firstPart.size() - beforeMap.size()));
        }
    }
    EXPECT_TRUE(caught);
}

// A stream whose writing end its owner left non-blocking, and whose reader
// starts only once the pipe is full: the run waits for room, every time.
TEST(DescriptorResult, NonBlockingStreamIsWaitedForUntilItsReaderTakesMore) {
    const std::string longName(200000, 'n');
    struct Case {
        const char* name;
        std::string config;
        std::string console; // what the run prints, before the map is put in
        bool mapShown;
    };
    const Case cases[] = {
        {"a map on /dev/stdout", descriptorConfig("/dev/stdout", 12), successConsole("7", {"shown", "kept"}), true},
        {"a console line longer than the pipe", oneMazeConfig(longName, "/dev/null", 1),
         successConsole("7", {longName}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        putModels(scratch);
        scratch.put("run.cfg", c.config);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const int flags = ::fcntl(ends[1], F_GETFL);
        ASSERT_EQ(::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK), 0);
        const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
        ASSERT_GT(capacity, 0);
        RunOptions options;
        options.descriptors = {{1, ends[1]}};
        RunningTarnwick run = startTarnwick(scratch.dir(), {"run.cfg"}, options);
        // The pipe is full when its writing end has no room for more. What
        // the run has left to write then is more than can fit.
        for (;;) {
            pollfd room{ends[1], POLLOUT, 0};
            if (::poll(&room, 1, 0) == 0 || run.ended()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(ends[1]);
        std::string written;
        char buffer[65536];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            written.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ends[0]);
        const RunResult result = run.wait();

        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        const std::string expected = c.mapShown ? consoleWithMap(scratch.bytes("out/kept.vmf")) : c.console;
        EXPECT_GT(expected.size(), 2 * static_cast<std::size_t>(capacity));
        EXPECT_EQ(written, expected);
    }
}

} // namespace
} // namespace tarnwick::e2e
