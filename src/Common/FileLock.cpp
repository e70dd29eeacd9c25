#include "Common/FileLock.hpp"

#include <filesystem>
#include <map>
#include <mutex>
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

// Symbolic links are resolved so that two names of one file share its lock,
// a dangling link's included: it names the file that writing it creates.
std::string lockKey(const std::string& path) {
    const std::string target = finalTarget(path);
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(target, ec);
    if (ec) {
        key = std::filesystem::absolute(target, ec).lexically_normal();
        if (ec) {
            return target;
        }
    }
    return key.string();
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
