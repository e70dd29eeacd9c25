#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

TEST(ConcurrentRuns, TwoRunsIntoOnePipeGiveItsReaderEachMapWhole) {
    Scratch first;
    Scratch second;
    const std::string pipe = (first.dir() / "maps.pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Held open for reading and writing, so that neither run waits for a
    // reader and the reader does not see an end between the two.
    const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Each run writes its maze into the pipe, then the same maze (equal size,
    // one run) into a file to compare with. Large enough to be written in
    // many pieces.
    auto config = [&](const std::string& seed) {
        return modelKeys + outputKeys + "bool seed.specified = true;\nint seed.value = " + seed +
               ";\nstring levels.list = \"piped kept\";\n"
               "levels.piped { bool compile = false; string result = \"" + pipe +
               "\"; string type = \"maze\"; int cellsW = 12; int cellsL = 12; }\n"
               "levels.kept { bool compile = false; string result = \"kept.vmf\"; string type = \"maze\";"
               " int cellsW = 12; int cellsL = 12; }\n";
    };
    putModels(first);
    putModels(second);
    first.put("run.cfg", config("1"));
    second.put("run.cfg", config("2"));

    std::string received;
    std::atomic<bool> runsEnded = false;
    std::thread reading([&] {
        char buffer[65536];
        for (;;) {
            const bool last = runsEnded.load();
            for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
                received.append(buffer, static_cast<std::size_t>(n));
            }
            if (last) {
                return;
            }
            pollfd ready{reader, POLLIN, 0};
            ::poll(&ready, 1, 10);
        }
    });
    RunningTarnwick firstRun = startTarnwick(first.dir(), {"run.cfg"});
    RunningTarnwick secondRun = startTarnwick(second.dir(), {"run.cfg"});
    const RunResult firstResult = firstRun.wait();
    const RunResult secondResult = secondRun.wait();
    runsEnded = true;
    reading.join();
    ::close(reader);

    EXPECT_EQ(firstResult.exitStatus, 0) << firstResult.err;
    EXPECT_EQ(secondResult.exitStatus, 0) << secondResult.err;
    const std::string firstMap = first.bytes("out/kept.vmf");
    const std::string secondMap = second.bytes("out/kept.vmf");
    ASSERT_GT(firstMap.size(), 8U * 65536U);
    ASSERT_NE(firstMap, secondMap);
    EXPECT_TRUE(received == firstMap + secondMap || received == secondMap + firstMap)
        << "received " << received.size() << " bytes, the maps have " << firstMap.size() << " and "
        << secondMap.size();
}

} // namespace
} // namespace tarnwick::e2e
