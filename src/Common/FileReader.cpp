#include "Common/FileReader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/FileLock.hpp"
#include "Common/IoFailure.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {

namespace {

class FilePieces final : public PieceSource {
public:
    FilePieces(int fd, std::string path, FileLock lock)
        : fd_(fd), path_(std::move(path)), lock_(std::move(lock)), block_(readBlockSize) {}
    FilePieces(const FilePieces&) = delete;
    FilePieces& operator=(const FilePieces&) = delete;
    ~FilePieces() override { close(); }

    std::optional<std::u16string> next() override {
        // A failed text stays failed rather than looking as if it had ended.
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (fd_ < 0) {
            return std::nullopt;
        }
        try {
            const std::size_t size = readBlock();
            if (size == 0) {
                decoder_.finish();
                close();
                return std::nullopt;
            }
            std::u16string piece;
            decoder_.feed(std::string_view(block_.data(), size), piece);
            return piece;
        } catch (...) {
            failure_ = std::current_exception();
            close();
            throw;
        }
    }

private:
    // Fills the block as far as the file allows, so that only the last
    // block of a file is shorter.
    std::size_t readBlock() {
        std::size_t size = 0;
        while (size < block_.size()) {
            const ssize_t n = ::read(fd_, block_.data() + size, block_.size() - size);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                failIo(path_, "readFile", errno);
            }
            if (n == 0) {
                break;
            }
            size += static_cast<std::size_t>(n);
        }
        return size;
    }

    void close() {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));
        }
        lock_.release();
    }

    int fd_;
    std::string path_;
    FileLock lock_;
    std::vector<char> block_;
    StrictUtf8Decoder decoder_;
    std::exception_ptr failure_;
};

} // namespace

LazyText::LazyText(std::unique_ptr<PieceSource> pieces, std::size_t start)
    : pieces_(std::move(pieces)), start_(start) {}

bool LazyText::fill() {
    while (pos_ >= piece_.size()) {
        if (!pieces_) {
            return false;
        }
        std::optional<std::u16string> piece = pieces_->next();
        if (!piece) {
            pieces_.reset();
            piece_.clear();
            pos_ = 0;
            return false;
        }
        piece_ = std::move(*piece);
        pos_ = std::exchange(start_, 0);
    }
    return true;
}

std::optional<char32_t> LazyText::next() {
    if (!fill()) {
        return std::nullopt;
    }
    const char16_t unit = piece_[pos_++];
    if (unit < 0xD800 || unit > 0xDBFF) {
        return unit;
    }
    // A high surrogate without its low half stands for itself rather than
    // pairing with whatever follows.
    if (!fill()) {
        return unit;
    }
    const char16_t low = piece_[pos_];
    if (low < 0xDC00 || low > 0xDFFF) {
        return unit;
    }
    ++pos_;
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

LazyText unpackLazyText(std::unique_ptr<PieceSource> pieces, std::size_t start) {
    return LazyText(std::move(pieces), start);
}

LazyText readUtf8File(const std::string& path) {
    FileLock lock(path, false);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failIo(path, "openFile", errno);
    }
    // Opening a directory succeeds here; reading it would not.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        failIo(path, "openFile", EISDIR);
    }
    return unpackLazyText(std::make_unique<FilePieces>(fd, path, std::move(lock)), 0);
}

void LazyText::drainInto(std::u32string& out) {
    while (fill()) {
        // A piece at a time; only a high surrogate at a piece's end goes
        // through next(), since its partner may open the next piece.
        const std::size_t size = piece_.size();
        out.reserve(out.size() + (size - pos_));
        while (pos_ < size) {
            const char16_t unit = piece_[pos_];
            if (unit < 0xD800 || unit > 0xDBFF) {
                out.push_back(unit);
                ++pos_;
                continue;
            }
            if (pos_ + 1 == size) {
                break;
            }
            const char16_t low = piece_[pos_ + 1];
            if (low < 0xDC00 || low > 0xDFFF) {
                out.push_back(unit);
                ++pos_;
                continue;
            }
            out.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                          (static_cast<char32_t>(low) - 0xDC00));
            pos_ += 2;
        }
        if (pos_ < size) {
            out.push_back(*next());
        }
    }
}

std::u32string readRest(LazyText& text) {
    std::u32string out;
    text.drainInto(out);
    return out;
}

} // namespace tarnwick::common
