#include "Common/FileLock.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "Common/FinalTarget.hpp"
#include "Common/IoFailure.hpp"

namespace tarnwick::common {

namespace {

// The process-wide file lock: many readers or one writer per file. It is the
// one piece of shared state here, since two opens of one file can come from
// anywhere in the run.

class LockTable {
public:
    bool acquire(const std::string& key, bool write) {
        const std::lock_guard guard(mutex_);
        auto it = holders_.find(key);
        if (it == holders_.end()) {
            holders_.emplace(key, write ? -1 : 1);
            return true;
        }
        if (write || it->second < 0) {
            return false;
        }
        ++it->second;
        return true;
    }

    void release(const std::string& key) {
        const std::lock_guard guard(mutex_);
        auto it = holders_.find(key);
        if (it != holders_.end() && (it->second < 0 || --it->second == 0)) {
            holders_.erase(it);
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> holders_; // -1: one writer; n > 0: n readers
};

LockTable& lockTable() {
    static LockTable table;
    return table;
}

// Symbolic links are followed so that two names of one file share its lock,
// a dangling link's included: it names the file that writing it creates.
// The folder is known by its identity, whatever path leads to it. A path
// that cannot be followed keeps its own spelling: the open that comes next
// fails and says why.
std::string lockKey(const std::string& path) {
    PathStep step;
    std::optional<struct stat> status;
    struct stat folder {};
    if (lastStep(path, step) == 0 && followLinks(step, status) == 0 && ::fstat(step.folder.get(), &folder) == 0) {
        return std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + "/" + step.name;
    }
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::absolute(path, ec).lexically_normal();
    return ec ? path : key.string();
}

} // namespace

FileLock::FileLock(const std::string& path, bool write) : key_(lockKey(path)) {
    if (!lockTable().acquire(key_, write)) {
        failIo(path, "openFile", "resource busy", "file is locked");
    }
    held_ = true;
}

FileLock::FileLock(FileLock&& other) noexcept : key_(std::move(other.key_)), held_(std::exchange(other.held_, false)) {}

void FileLock::release() {
    if (std::exchange(held_, false)) {
        lockTable().release(key_);
    }
}

} // namespace tarnwick::common
