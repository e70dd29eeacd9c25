#include "Support/FailingDirectorySync.hpp"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

int directorySyncError = 0;

} // namespace

// Linked into the test program ahead of the C library, so the writer calls it.
extern "C" int fsync(int fd) {
    struct stat info {};
    if (directorySyncError != 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = directorySyncError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace tarnwick::testing {

FailingDirectorySync::FailingDirectorySync(int errnum) { directorySyncError = errnum; }

FailingDirectorySync::~FailingDirectorySync() { directorySyncError = 0; }

} // namespace tarnwick::testing
