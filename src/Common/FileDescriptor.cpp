/*
 * Implements closing for the descriptor and directory-stream owners, and a write loop that
 * finishes a write across partial, interrupted and would-block writes.
 */
#include "Common/FileDescriptor.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick::common {

int FileDescriptor::close() {
    if (fd_ < 0) {
        return 0;
    }
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
}

void FileDescriptor::reset() {
    // Errors are ignored because reset runs from the destructor and the noexcept move assignment,
    // and neither can report them.
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
}

int writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n >= 0) {
            // A short write drops the bytes already written and loops for the rest.
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        // On a full non-blocking descriptor it waits in poll with no timeout instead of spinning
        // on write.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Whatever poll reports (room, an error, a reader gone), the
            // next write tells what it is.
            pollfd room{fd, POLLOUT, 0};
            if (::poll(&room, 1, -1) < 0 && errno != EINTR) {
                return errno;
            }
            continue;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

DirectoryStream::~DirectoryStream() {
    if (stream_ != nullptr) {
        ::closedir(stream_);
    }
}

int DirectoryStream::close() {
    if (stream_ == nullptr) {
        return 0;
    }
    return ::closedir(std::exchange(stream_, nullptr)) == 0 ? 0 : errno;
}

} // namespace tarnwick::common
