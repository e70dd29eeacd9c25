#include "Common/FileReader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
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

    bool drainUtf8(std::string& out) override {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        try {
            while (fd_ >= 0) {
                const std::size_t size = readBlock();
                if (size == 0) {
                    decoder_.finish();
                    close();
                    break;
                }
                decoder_.feed(std::string_view(block_.data(), size), out);
            }
        } catch (...) {
            failure_ = std::current_exception();
            close();
            throw;
        }
        return true;
    }

    std::size_t sizeHint() const override {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            return 0;
        }
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        return at < 0 || at > info.st_size ? 0 : static_cast<std::size_t>(info.st_size - at);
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

template <class Append>
void LazyText::drainPieces(Append&& append) {
    while (fill()) {
        // A piece at a time; only a high surrogate at a piece's end goes
        // through next(), since its partner may open the next piece.
        const std::size_t size = piece_.size();
        while (pos_ < size) {
            const char16_t unit = piece_[pos_];
            if (unit < 0xD800 || unit > 0xDBFF) {
                append(unit);
                ++pos_;
                continue;
            }
            if (pos_ + 1 == size) {
                break;
            }
            const char16_t low = piece_[pos_ + 1];
            if (low < 0xDC00 || low > 0xDFFF) {
                append(unit);
                ++pos_;
                continue;
            }
            append(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00));
            pos_ += 2;
        }
        if (pos_ < size) {
            append(*next());
        }
    }
}

void LazyText::drainInto(std::u32string& out) {
    // A code point takes at most one byte of the file, so the file's size
    // bounds what is left; reserving it spares the copies of growing.
    if (pieces_) {
        out.reserve(out.size() + (piece_.size() - std::min(pos_, piece_.size())) + pieces_->sizeHint());
    }
    drainPieces([&out](char32_t c) { out.push_back(c); });
}

void LazyText::drainInto(std::string& out) {
    if (pieces_) {
        out.reserve(out.size() + 3 * (piece_.size() - std::min(pos_, piece_.size())) + pieces_->sizeHint());
    }
    // What is left of the current piece first; a piece never ends inside a
    // surrogate pair that the next one completes, except in a source that
    // breaks that rule, which then goes piece by piece throughout.
    const auto append = [&out](char32_t c) { appendPacked(out, c); };
    while (pos_ < piece_.size()) {
        const char16_t unit = piece_[pos_];
        if (unit >= 0xD800 && unit <= 0xDBFF && pos_ + 1 == piece_.size()) {
            break;
        }
        append(*next());
    }
    if (pos_ >= piece_.size() && start_ == 0 && pieces_ && pieces_->drainUtf8(out)) {
        pieces_.reset();
        piece_.clear();
        pos_ = 0;
        return;
    }
    drainPieces(append);
}

std::u32string readRest(LazyText& text) {
    std::u32string out;
    text.drainInto(out);
    return out;
}

std::string readRestUtf8(LazyText& text) {
    std::string out;
    text.drainInto(out);
    return out;
}

} // namespace tarnwick::common
