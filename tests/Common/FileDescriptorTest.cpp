#include "Common/FileDescriptor.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tarnwick::common {
namespace {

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
    EXPECT_FALSE(first.open());
    EXPECT_EQ(second.get(), raw);
    FileDescriptor third;
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(isOpen(raw));
    EXPECT_EQ(third.close(), 0);
    EXPECT_FALSE(third.open());
    EXPECT_FALSE(isOpen(raw));
    EXPECT_EQ(third.close(), 0);
}

TEST(FileDescriptor, FailedOpenOwnsNothing) {
    FileDescriptor fd(::open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(fd.open());
    EXPECT_EQ(fd.close(), 0);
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
    EXPECT_FALSE(DirectoryStream(::opendir("/nonexistent")).open());
}

} // namespace
} // namespace tarnwick::common
