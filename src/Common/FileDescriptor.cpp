#include "Common/FileDescriptor.hpp"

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
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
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
