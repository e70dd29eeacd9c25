#pragma once

namespace tarnwick::testing {

// Makes every fsync of a directory fail with errnum while it lives. The test
// program's own fsync stands in for the system's, so that a failure that no
// file system here gives on demand can still be tested.
class FailingDirectorySync {
public:
    explicit FailingDirectorySync(int errnum);
    FailingDirectorySync(const FailingDirectorySync&) = delete;
    FailingDirectorySync& operator=(const FailingDirectorySync&) = delete;
    ~FailingDirectorySync();
};

} // namespace tarnwick::testing
