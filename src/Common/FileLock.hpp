#pragma once

// The process-wide file lock: any number of readers or one writer per file.
// Opening a file against it fails with "resource busy (file is locked)".

#include <string>

namespace tarnwick::common {

class FileLock {
public:
    FileLock() = default;
    // Takes the lock on path for reading or for writing, or fails naming path.
    FileLock(const std::string& path, bool write);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    void release();

private:
    std::string key_;
    bool held_ = false;
};

} // namespace tarnwick::common
