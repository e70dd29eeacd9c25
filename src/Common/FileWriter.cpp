#include "Common/FileWriter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <vector>

#include "Common/FileLock.hpp"
#include "Common/IoFailure.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {

namespace {

void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failIo(path, "writeFile", errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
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

// The temporary file beside the target, removed again unless it has been
// renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : target_(target) {
        std::filesystem::path dir = std::filesystem::path(target).parent_path();
        std::random_device random;
        std::uniform_int_distribution<unsigned long long> digits(0, 0xFFFFFFFFFFFFULL);
        static constexpr char hex[] = "0123456789abcdef";
        // O_EXCL makes the name ours alone; the kernel applies the umask to
        // the mode as for any newly created file.
        for (int attempt = 0;; ++attempt) {
            unsigned long long value = digits(random);
            std::string name = ".tarnwick-";
            for (int i = 0; i < 12; ++i, value >>= 4) {
                name.push_back(hex[value & 0xF]);
            }
            name += ".tmp";
            path_ = (dir / name).string();
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0) {
                return;
            }
            if (errno != EEXIST || attempt == 99) {
                failIo(target_, "openFile", errno);
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }

    int fd() const { return fd_; }

    void close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            failIo(target_, "closeFile", errno);
        }
    }

    void renameOverTarget() {
        if (::rename(path_.c_str(), target_.c_str()) != 0) {
            failIo(target_, "renameFile", errno);
        }
        renamed_ = true;
    }

private:
    const std::string& target_;
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

} // namespace

void writeUtf8File(const std::string& path, const std::function<void(TextSink&)>& produce) {
    if (path.empty()) {
        failIo(path, "openFile", ENOENT);
    }
    FileLock lock(path, true);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists) {
        // The target is replaced by a rename, which would succeed where
        // opening the target itself for writing is refused.
        if (S_ISDIR(existing.st_mode)) {
            failIo(path, "openFile", EISDIR);
        }
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            failIo(path, "openFile", errno);
        }
    }
    TemporaryFile temporary(path);
    if (exists && S_ISREG(existing.st_mode)) {
        // The new file keeps the permissions of the one it replaces; should
        // that fail it keeps the usual mode of a new file, which is harmless.
        (void)::fchmod(temporary.fd(), existing.st_mode & 07777);
    }
    FileSink sink(temporary.fd(), path);
    produce(sink);
    sink.flush();
    temporary.close();
    temporary.renameOverTarget();
}

std::pair<int64_t, std::string> utf8WithLength(std::u32string_view text) {
    std::string bytes = toUtf8(text);
    const auto count = static_cast<int64_t>(bytes.size());
    return {count, std::move(bytes)};
}

} // namespace tarnwick::common
