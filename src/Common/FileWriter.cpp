#include "Common/FileWriter.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/FileDescriptor.hpp"
#include "Common/FileLock.hpp"
#include "Common/FinalTarget.hpp"
#include "Common/IoFailure.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {

namespace {

void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    if (const int error = writeWhole(fd, std::string_view(data, size))) {
        failIo(path, "writeFile", error);
    }
}

// Streams into the file through a buffer of fixed size, so memory stays
// bounded however long the content is.
class FileSink final : public TextSink {
public:
    FileSink(int fd, const std::string& path) : fd_(fd), path_(path), buffer_(bufferSize) {}

    void put(std::string_view utf8) override {
        if (used_ + utf8.size() > buffer_.size()) {
            flush();
        }
        if (utf8.size() >= buffer_.size()) {
            writeAll(fd_, utf8.data(), utf8.size(), path_);
            return;
        }
        utf8.copy(buffer_.data() + used_, utf8.size());
        used_ += utf8.size();
    }

    void flush() {
        writeAll(fd_, buffer_.data(), used_, path_);
        used_ = 0;
    }

private:
    static constexpr std::size_t bufferSize = 64 * 1024;

    int fd_;
    const std::string& path_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Twelve random hexadecimal digits for the name of a temporary file.
std::string randomSuffix(const std::string& target) {
    static constexpr char hex[] = "0123456789abcdef";
    unsigned long long value = 0;
    withIoFailure(target, "openFile", [&] {
        std::random_device random;
        std::uniform_int_distribution<unsigned long long> digits(0, 0xFFFFFFFFFFFFULL);
        value = digits(random);
    });
    std::string suffix;
    for (int i = 0; i < 12; ++i, value >>= 4) {
        suffix.push_back(hex[value & 0xF]);
    }
    return suffix;
}

// A temporary file that exists under its own name, where a signal handler
// can find it: the files of the writes under way, newest first.
struct UnfinishedFile {
    int directory;
    char name[32];
    UnfinishedFile* older;
};

std::atomic<UnfinishedFile*> newestUnfinished{nullptr};
static_assert(std::atomic<UnfinishedFile*>::is_always_lock_free, "a signal handler reads it");

// Holds off every signal for its scope, so that a handler never meets a
// temporary file that exists but is not listed, or is listed but renamed.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &old_);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

// The temporary file beside the target, removed again unless it has been
// renamed over the target.
class TemporaryFile {
public:
    TemporaryFile(int directory, const std::string& path) : directory_(directory), path_(path) {
        // O_EXCL makes the name ours alone; the kernel applies the umask to
        // the mode as for any newly created file.
        for (int attempt = 0;; ++attempt) {
            name_ = ".tarnwick-" + randomSuffix(path) + ".tmp";
            const SignalsHeld held;
            fd_ = FileDescriptor(
                ::openat(directory_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (fd_.open()) {
                list();
                return;
            }
            if (errno != EEXIST || attempt == 99) {
                failIo(path_, "openFile", errno);
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        fd_.close();
        if (!renamed_) {
            const SignalsHeld held;
            ::unlinkat(directory_, name_.c_str(), 0);
            unlist();
        }
    }

    int fd() const { return fd_.get(); }

    // The content reaches the disk before the name does, so that a crash
    // leaves the old file or the whole new one.
    void syncAndClose() {
        if (::fsync(fd_.get()) != 0) {
            failIo(path_, "syncFile", errno);
        }
        if (const int error = fd_.close()) {
            failIo(path_, "closeFile", error);
        }
    }

    void renameTo(const std::string& name) {
        const SignalsHeld held;
        if (::renameat(directory_, name_.c_str(), directory_, name.c_str()) != 0) {
            failIo(path_, "renameFile", errno);
        }
        renamed_ = true;
        unlist();
    }

private:
    // Writes nest only inside one another, so this file is the newest when
    // it goes.
    void list() {
        unfinished_.directory = directory_;
        name_.copy(unfinished_.name, sizeof unfinished_.name - 1);
        unfinished_.older = newestUnfinished.load();
        newestUnfinished.store(&unfinished_);
    }
    void unlist() { newestUnfinished.store(unfinished_.older); }

    int directory_;
    const std::string& path_;
    std::string name_;
    FileDescriptor fd_;
    bool renamed_ = false;
    UnfinishedFile unfinished_{};
};

// Comes after the rename: a failure here still fails the write, but the new
// file is there, which the message says.
void syncDirectory(int directory, const std::string& path) {
    // EINVAL: a directory on a file system that has nothing to sync.
    if (::fsync(directory) != 0 && errno != EINVAL) {
        throw FatalError(ioFailureMessage(path, "syncDirectory", errno) +
                         "; the new file is in place but may not survive a power loss");
    }
}

// Takes an exclusive flock on a pipe, terminal or device that the run has
// opened by its path, so that another run writing the same one waits until
// this one is done and a reader gets one whole content after the other. The
// lock belongs to this open of it alone, and goes when it is closed, however
// the run ends.
void lockExclusively(int fd, const std::string& path) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            failIo(path, "lockFile", errno);
        }
    }
}

// A pipe, a terminal or a device takes the content as it comes: it cannot
// be replaced by a file, and must not be.
void writeInPlace(FileDescriptor fd, const std::string& path, const std::function<void(TextSink&)>& produce) {
    FileSink sink(fd.get(), path);
    produce(sink);
    sink.flush();
    if (const int error = fd.close()) {
        failIo(path, "closeFile", error);
    }
}

// A copy of one of the descriptors the run inherited, sharing its offset
// and flags: what the shell opened with > or >> keeps its meaning, and what
// it held stays. Only a descriptor open for writing will do.
FileDescriptor inheritedDescriptor(int number, const std::string& path) {
    const int flags = ::fcntl(number, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH) != 0) {
        failIo(path, "openFile", EBADF);
    }
    FileDescriptor fd(::fcntl(number, F_DUPFD_CLOEXEC, 0));
    if (!fd.open()) {
        failIo(path, "openFile", errno);
    }
    return fd;
}

// A step towards the target that could not be taken fails the open.
void checkStep(int error, const std::string& path) {
    if (error != 0) {
        failIo(path, "openFile", error);
    }
}

} // namespace

void writeUtf8File(const std::string& path, const std::function<void(TextSink&)>& produce) {
    if (path.empty()) {
        failIo(path, "openFile", ENOENT);
    }
    FileLock lock(path, true);
    // Asked first, while the run holds no descriptor of its own. Written as
    // the run writes its console: the descriptor, and any lock on its open
    // file, are shared with the caller.
    if (const std::optional<int> number = namedDescriptor(path)) {
        writeInPlace(inheritedDescriptor(*number, path), path, produce);
        return;
    }
    // Every check looks through the open folder of the name it checks, so
    // that a path too long to be taken whole is checked where it is written.
    PathStep step;
    checkStep(lastStep(path, step), path);
    if (step.name.empty()) {
        failIo(path, "openFile", EISDIR);
    }
    struct stat reached {};
    if (::fstatat(step.folder.get(), step.name.c_str(), &reached, 0) == 0) {
        if (S_ISDIR(reached.st_mode)) {
            failIo(path, "openFile", EISDIR);
        }
        // Opened by its own name: a link may lead to a pipe or device that
        // has no path of its own.
        if (!S_ISREG(reached.st_mode)) {
            FileDescriptor fd(::openat(step.folder.get(), step.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
            if (!fd.open()) {
                failIo(path, "openFile", errno);
            }
            lockExclusively(fd.get(), path);
            writeInPlace(std::move(fd), path, produce);
            return;
        }
    } else if (errno != ENOENT) {
        failIo(path, "openFile", errno);
    }
    // Through symbolic links: the file they lead to is replaced, the links stay.
    std::optional<struct stat> existing;
    checkStep(followLinks(step, existing), path);
    if (existing && !S_ISREG(existing->st_mode)) {
        failIo(path, "openFile", S_ISDIR(existing->st_mode) ? EISDIR : EEXIST);
    }
    const std::string& name = step.name;
    if (name.empty()) {
        failIo(path, "openFile", EISDIR);
    }
    // The target is replaced by a rename, which would succeed where opening
    // the target itself for writing is refused.
    if (existing && ::faccessat(step.folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
        failIo(path, "openFile", errno);
    }
    // Open for reading, unlike the steps: it is synced after the rename.
    const FileDescriptor directory(::openat(step.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.open()) {
        failIo(path, "openFile", errno);
    }
    // A name the folder cannot hold would be refused only by the rename,
    // after the whole content had been written for nothing.
    const long nameMax = ::fpathconf(directory.get(), _PC_NAME_MAX);
    if (nameMax > 0 && name.size() > static_cast<std::size_t>(nameMax)) {
        failIo(path, "openFile", ENAMETOOLONG);
    }
    TemporaryFile temporary(directory.get(), path);
    if (existing) {
        // The new file keeps the permissions of the one it replaces; should
        // that fail it keeps the usual mode of a new file, which is harmless.
        (void)::fchmod(temporary.fd(), existing->st_mode & 07777);
    }
    FileSink sink(temporary.fd(), path);
    produce(sink);
    sink.flush();
    temporary.syncAndClose();
    temporary.renameTo(name);
    syncDirectory(directory.get(), path);
}

void removeUnfinishedFiles() noexcept {
    for (const UnfinishedFile* file = newestUnfinished.load(); file != nullptr; file = file->older) {
        ::unlinkat(file->directory, file->name, 0);
    }
}

std::pair<int64_t, std::string> utf8WithLength(std::u32string_view text) {
    std::string bytes = toUtf8(text);
    const auto count = static_cast<int64_t>(bytes.size());
    return {count, std::move(bytes)};
}

} // namespace tarnwick::common
