/*
 * Tests FileDescriptor and DirectoryStream, which close what they hold when dropped or closed, and
 * writeWhole, which writes every byte of a string to a descriptor or returns the errno of the
 * write that failed. A moved-from FileDescriptor holds nothing, so the descriptor is closed
 * exactly once, by its last owner. Closing an owner that holds nothing returns 0.
 */
#include "Common/FileDescriptor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <utility>

namespace tarnwick::common {
namespace {

// fcntl with F_GETFD fails with EBADF on a number that has nothing open, so this shows whether a
// descriptor is still open after its owner is gone.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, OwnsTheDescriptorUntilItIsClosedOrDropped) {
    int raw = -1;
    {
        FileDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.open());
        raw = fd.get();
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw));

    FileDescriptor first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    raw = first.get();
    FileDescriptor second(std::move(first));
    // The moved-from owner no longer holds the number, so only second can close it.
    EXPECT_FALSE(first.open());
    EXPECT_EQ(second.get(), raw);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(isOpen(raw));
    EXPECT_EQ(third.close(), 0);
    EXPECT_FALSE(third.open());
    EXPECT_FALSE(isOpen(raw));
    // The second close finds nothing held and still returns 0, unlike a repeated ::close on the
    // same number.
    EXPECT_EQ(third.close(), 0);
}

TEST(FileDescriptor, FailedOpenOwnsNothing) {
    FileDescriptor fd(::open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(fd.open());
    EXPECT_EQ(fd.close(), 0);
}

// The reader starts only once the pipe is full, so that the write meets a
// full pipe whatever the scheduling; the flag stays as the owner set it.
TEST(WriteWhole, WaitsForRoomInAFullNonBlockingPipe) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int flags = ::fcntl(ends[1], F_GETFL);
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK), 0);
    // The pipe's own capacity sets the size: four pipes' worth plus 3 bytes, so writeWhole meets a
    // full pipe and must wait for room several times.
    const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    // A repeating alphabet makes any lost, doubled or reordered stretch show up in the comparison
    // at the end.
    std::string bytes(4 * static_cast<std::size_t>(capacity) + 3, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>('a' + i % 26);
    }
    std::string read;
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        for (;;) {
            pollfd room{ends[1], POLLOUT, 0};
            // poll with a timeout of 0 returns 0 when the write end has no room, so the reader
            // starts once the pipe is full or once writeWhole has already returned.
            if (returned || ::poll(&room, 1, 0) == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        char buffer[4096];
        // read returns 0 only after the main thread has closed the write end, so the reader
        // collects everything that writeWhole put in.
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            read.append(buffer, static_cast<std::size_t>(n));
        }
    });
    const int error = writeWhole(ends[1], bytes);
    returned = true;
    EXPECT_EQ(::fcntl(ends[1], F_GETFL), flags | O_NONBLOCK);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(read == bytes) << read.size() << " of " << bytes.size() << " bytes";
}

TEST(WriteWhole, GivesTheErrorOfTheWriteThatFailed) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    // With SIGPIPE ignored, a write to a pipe whose read end is closed fails with EPIPE instead of
    // ending the process. The old handler is put back right after.
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(writeWhole(ends[1], "nobody reads this"), EPIPE);
    std::signal(SIGPIPE, oldHandler);
    ::close(ends[1]);
    // ends[1] has just been closed, so the same number now names nothing open and the write fails
    // with EBADF.
    EXPECT_EQ(writeWhole(ends[1], "closed"), EBADF);
}

TEST(DirectoryStream, ClosesTheStreamWhenDroppedOrClosed) {
    int raw = -1;
    {
        DirectoryStream stream(::opendir("/"));
        ASSERT_TRUE(stream.open());
        raw = ::dirfd(stream.get());
        EXPECT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw));

    DirectoryStream stream(::opendir("/"));
    raw = ::dirfd(stream.get());
    EXPECT_EQ(stream.close(), 0);
    EXPECT_FALSE(stream.open());
    EXPECT_FALSE(isOpen(raw));
    // opendir returns null for a missing folder, and a stream built from null is not open.
    EXPECT_FALSE(DirectoryStream(::opendir("/nonexistent")).open());
}

} // namespace
} // namespace tarnwick::common
