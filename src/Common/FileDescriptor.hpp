#pragma once

// Owners of open system handles: a file descriptor or a directory stream is
// handed to its owner the moment it is acquired, so no failure between
// acquiring and using it can leak it.

#include <dirent.h>

#include <string_view>
#include <utility>

namespace tarnwick::common {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes fd, which may be -1 (a failed open) and then owns nothing.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    bool open() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes it, returning close's errno (0 when it succeeded). The
    // descriptor is gone either way: a close interrupted by a signal has
    // still released it on this system.
    int close();

private:
    void reset();

    int fd_ = -1;
};

// Writes all of bytes to fd, going on after a partial or interrupted write.
// Where fd is non-blocking and full (a pipe whose reader is behind), waits
// until it takes more: its flags belong to whoever gave it, so they stay.
// Gives 0, or the errno of the write that failed.
int writeWhole(int fd, std::string_view bytes);

// Not used by the run: Common's handle for directoryEntries, exercised by tests/Common/FileDescriptorTest.cpp.
class DirectoryStream {
public:
    explicit DirectoryStream(DIR* stream) : stream_(stream) {}
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    ~DirectoryStream();

    bool open() const { return stream_ != nullptr; }
    DIR* get() const { return stream_; }

    // Closes it, returning closedir's errno (0 when it succeeded).
    int close();

private:
    DIR* stream_;
};

} // namespace tarnwick::common
