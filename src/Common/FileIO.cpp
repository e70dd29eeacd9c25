/*
 * Implements the file layer. It builds errno-based failure messages, keeps a process-wide
 * reader/writer lock keyed by resolved path, and replaces a file atomically through a temporary
 * file renamed over it. It also reads a file as strict UTF-8, decoded into UTF-16 pieces and then
 * code points. A write takes the writer lock, checks the target, streams produce's output through
 * FileSink into the temporary file, then flushes, closes and renames; a throw before the rename
 * leaves the target untouched and removes the temporary file. A read takes a reader lock that
 * FilePieces holds until the file ends or fails, and LazyText pulls pieces from it on demand.
 */
#include "Common/FileIO.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <system_error>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {

namespace {

// The kind of an I/O failure, from the error number.
const char* errorKind(int errnum) {
    // Groups errno values into the kind word of the message; any value not listed gives "failed".
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return "does not exist";
    case EACCES:
    case EPERM:
    case EROFS:
        return "permission denied";
    case EBUSY:
    case ETXTBSY:
        return "resource busy";
    case EEXIST:
        return "already exists";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EAGAIN:
        return "resource exhausted";
    case EISDIR:
        return "inappropriate type";
    case EINVAL:
    case ENAMETOOLONG:
    case ELOOP:
    case EBADF:
        return "invalid argument";
    case EIO:
        return "hardware fault";
    case EINTR:
        return "interrupted";
    case EPIPE:
        return "resource vanished";
    case ETIMEDOUT:
        return "timeout";
    case ENOSYS:
    case EOPNOTSUPP:
        return "unsupported operation";
    default:
        return "failed";
    }
}

[[noreturn]] void failIo(std::string_view path, std::string_view operation, std::string_view kind,
                         std::string_view description) {
    // The message reads "path: operation: kind (description)", for example "a.txt: openFile:
    // resource busy (file is locked)".
    std::string message(path);
    message.append(": ").append(operation).append(": ").append(kind);
    message.append(" (").append(description).append(")");
    throw FatalError(message);
}

[[noreturn]] void failIo(std::string_view path, std::string_view operation, int errnum) {
    failIo(path, operation, errorKind(errnum), std::generic_category().message(errnum));
}

[[noreturn]] void failDecoding(unsigned char byte, std::string_view decoder) {
    // The byte is shown in lower-case hex without a leading zero: 0x0A prints as \xa and 0xC3 as
    // \xc3.
    static constexpr char hex[] = "0123456789abcdef";
    std::string message = "Cannot decode byte '\\x";
    if (byte >= 0x10) {
        message.push_back(hex[byte >> 4]);
    }
    message.push_back(hex[byte & 0xF]);
    message.append("': ").append(decoder).append(": Invalid UTF-8 stream");
    throw FatalError(message);
}

// ---------------------------------------------------------------------------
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
        // A writer needs the key to be free, and a writer's -1 refuses everyone else; otherwise
        // the reader count grows.
        if (write || it->second < 0) {
            return false;
        }
        ++it->second;
        return true;
    }

    void release(const std::string& key) {
        const std::lock_guard guard(mutex_);
        auto it = holders_.find(key);
        // A writer's entry goes at once. A reader's count drops, and its entry goes when the count
        // reaches 0, so the table holds only keys in use. Releasing a key not in the table does
        // nothing.
        if (it != holders_.end() && (it->second < 0 || --it->second == 0)) {
            holders_.erase(it);
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> holders_; // -1: one writer; n > 0: n readers
};

LockTable& lockTable() {
    // A function-local static, built on first use and shared by every lock in the process.
    static LockTable table;
    return table;
}

// Symbolic links are resolved so that two names of one file share its lock.
std::string lockKey(const std::string& path) {
    std::error_code ec;
    // weakly_canonical resolves the existing part of the path and normalises the rest. If that
    // errors, the absolute normalised path is used, and if that also errors, the path as given.
    std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        key = std::filesystem::absolute(path, ec).lexically_normal();
        if (ec) {
            return path;
        }
    }
    return key.string();
}

class FileLock {
public:
    FileLock() = default;
    // If the table refuses, the constructor throws before held_ is set, so nothing is released
    // later.
    FileLock(const std::string& path, bool write) : key_(lockKey(path)) {
        if (!lockTable().acquire(key_, write)) {
            failIo(path, "openFile", "resource busy", "file is locked");
        }
        held_ = true;
    }
    // The moved-from lock no longer holds the key, so only the new owner releases it.
    FileLock(FileLock&& other) noexcept : key_(std::move(other.key_)), held_(std::exchange(other.held_, false)) {}
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    void release() {
        // The exchange makes release idempotent: FilePieces calls it on close, and the
        // destructor's later call does nothing.
        if (std::exchange(held_, false)) {
            lockTable().release(key_);
        }
    }

private:
    std::string key_;
    bool held_ = false;
};

// ---------------------------------------------------------------------------
// Writing

void writeAll(int fd, const char* data, std::size_t size, const std::string& path) {
    // Retries EINTR and advances past partial writes until every byte is written; any other error
    // throws with the target's path.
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
        // Flushes when the new text would overflow the buffer, so buffered bytes reach the file
        // ahead of the new ones.
        if (used_ + utf8.size() > buffer_.size()) {
            flush();
        }
        // Text at least as large as the buffer is written straight through after the flush rather
        // than copied in.
        if (utf8.size() >= buffer_.size()) {
            writeAll(fd_, utf8.data(), utf8.size(), path_);
            return;
        }
        utf8.copy(buffer_.data() + used_, utf8.size());
        used_ += utf8.size();
    }

    // Must run before the file is closed, because nothing else writes the bytes still in the
    // buffer.
    void flush() {
        writeAll(fd_, buffer_.data(), used_, path_);
        used_ = 0;
    }

private:
    static constexpr std::size_t bufferSize = 64 * 1024;

    int fd_;
    // A reference to the caller's path, which must outlive the sink.
    const std::string& path_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// The temporary file beside the target, removed again unless it has been
// renamed over the target.
class TemporaryFile {
public:
    // Tries random names in the target's directory until an exclusive create succeeds.
    explicit TemporaryFile(const std::string& target) : target_(target) {
        std::filesystem::path dir = std::filesystem::path(target).parent_path();
        std::random_device random;
        // 48 random bits, written below as 12 hex digits, lowest nibble first.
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
            // Only a name collision is retried, for at most 100 attempts in all. Any other error
            // fails at once and is reported against the target, not the temporary name.
            if (errno != EEXIST || attempt == 99) {
                failIo(target_, "openFile", errno);
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Runs on every exit path, so a write that throws before the rename removes the temporary
    // file. After the rename, unlink is skipped because that name now belongs to the target.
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
        // fd_ is cleared first, so the destructor never closes it a second time, even when close
        // fails.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            failIo(target_, "closeFile", errno);
        }
    }

    void renameOverTarget() {
        // rename replaces the target in one step, so an opener sees either the old content or all
        // of the new.
        if (::rename(path_.c_str(), target_.c_str()) != 0) {
            failIo(target_, "renameFile", errno);
        }
        renamed_ = true;
    }

private:
    // A reference to the caller's target path, which must outlive this object.
    const std::string& target_;
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// ---------------------------------------------------------------------------
// Reading

class FilePieces final : public PieceSource {
public:
    // Takes ownership of fd and the reader lock; close releases both once the file is done.
    FilePieces(int fd, std::string path, FileLock lock)
        : fd_(fd), path_(std::move(path)), lock_(std::move(lock)), block_(readBlockSize) {}
    FilePieces(const FilePieces&) = delete;
    FilePieces& operator=(const FilePieces&) = delete;
    ~FilePieces() override { close(); }

    std::optional<std::u16string> next() override {
        // A failed text stays failed rather than looking as if it had ended.
        if (failure_) {
            // Rethrows the stored exception, so every later call fails the same way.
            std::rethrow_exception(failure_);
        }
        // A descriptor closed after a clean end means the text is over.
        if (fd_ < 0) {
            return std::nullopt;
        }
        try {
            const std::size_t size = readBlock();
            if (size == 0) {
                // At end of file, finish throws if the bytes stopped inside a sequence; otherwise
                // the file and lock are released and the end is reported.
                decoder_.finish();
                close();
                return std::nullopt;
            }
            std::u16string piece;
            // The decoder carries an unfinished sequence into the next block, so a character split
            // across two blocks still decodes.
            decoder_.feed(std::string_view(block_.data(), size), piece);
            return piece;
        } catch (...) {
            // Any exception, from reading or decoding, is stored and the file closed before it
            // propagates.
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
            // Reads into the unused tail of the block until it is full or read returns 0 at end of
            // file.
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
        // Releases the reader lock as soon as the file closes, so a writer need not wait for the
        // text object to be destroyed.
        lock_.release();
    }

    int fd_;
    std::string path_;
    FileLock lock_;
    std::vector<char> block_;
    StrictUtf8Decoder decoder_;
    // Set once a read or decode has thrown; later calls rethrow it.
    std::exception_ptr failure_;
};

// ---------------------------------------------------------------------------
// Directory listing

// '*' matches any run of characters, '?' any one; everything else itself.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Matches greedily and backtracks to the latest '*': on a mismatch the star takes one more
    // name character and matching resumes after it. For a*c against abbc, the star takes nothing,
    // then b, then bb, and c matches.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Both slash and backslash count as separators here.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the drive prefix: a drive letter and colon with the separators
// after them, the root of a network share, or leading separators.
std::size_t driveLength(std::string_view path) {
    auto separatorsFrom = [&](std::size_t i) {
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
        return i;
    };
    // A letter and colon plus any separators after them: "C:/dir" gives 3.
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        return separatorsFrom(2);
    }
    // Two leading separators start a share root, counted through the next name and its separators:
    // "//host/share" gives 7.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::size_t i = 2;
        while (i < path.size() && !isSeparator(path[i])) {
            ++i;
        }
        return separatorsFrom(i);
    }
    // Otherwise only leading separators count: "/tmp" gives 1 and "tmp" gives 0.
    return separatorsFrom(0);
}

// True when the whole path is a drive prefix, such as "C:/" or "/".
bool isDrive(std::string_view path) { return !path.empty() && driveLength(path) == path.size(); }

std::string directoryPart(std::string_view pattern) {
    const std::size_t drive = driveLength(pattern);
    std::size_t end = drive;
    for (std::size_t i = drive; i < pattern.size(); ++i) {
        if (isSeparator(pattern[i])) {
            end = i + 1;
        }
    }
    std::string dir(pattern.substr(0, end));
    if (dir.empty()) {
        dir = "./";
    }
    if (isDrive(dir)) {
        return dir;
    }
    std::size_t trimmed = dir.size();
    while (trimmed > 0 && isSeparator(dir[trimmed - 1])) {
        --trimmed;
    }
    if (trimmed == 0) {
        return dir;
    }
    dir.resize(trimmed);
    return dir;
}

} // namespace

// ---------------------------------------------------------------------------

void writeUtf8File(const std::string& path, const std::function<void(TextSink&)>& produce) {
    // An empty path is refused as not existing before any lock or temporary file is made.
    if (path.empty()) {
        failIo(path, "openFile", ENOENT);
    }
    // Held until the function returns, past the rename, so no reader in this process opens the
    // file while it is being replaced.
    FileLock lock(path, true);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists) {
        // The target is replaced by a rename, which would succeed where
        // opening the target itself for writing is refused.
        if (S_ISDIR(existing.st_mode)) {
            failIo(path, "openFile", EISDIR);
        }
        // AT_EACCESS checks write permission with the effective IDs, which are the IDs an open
        // would use.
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
    // The buffer is flushed and the temporary file closed, with close errors checked, before the
    // rename makes the new content visible.
    FileSink sink(temporary.fd(), path);
    produce(sink);
    sink.flush();
    temporary.close();
    temporary.renameOverTarget();
}

// ---------------------------------------------------------------------------

template <class Out>
void StrictUtf8Decoder::decode(std::string_view block, Out& out) {
    auto fail = [](unsigned char byte) { failDecoding(byte, "UTF-8 block decoder"); };
    auto emit = [&](Out& to, char32_t c) {
        // For UTF-16 output, a code point from 0x10000 up becomes a surrogate pair: U+1F600 gives
        // 0xD83D, 0xDE00.
        if constexpr (sizeof(typename Out::value_type) == 2) {
            if (c >= 0x10000) {
                c -= 0x10000;
                to.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
                to.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
                return;
            }
        }
        to.push_back(static_cast<typename Out::value_type>(c));
    };

    // Work on copies so that a fault leaves both the decoder and out as
    // they were before this block.
    Out decoded;
    // One unit per input byte is enough, because no sequence yields more units than bytes.
    decoded.reserve(block.size());
    char32_t codePoint = codePoint_;
    int pending = pending_;
    unsigned char lower = lower_;
    unsigned char upper = upper_;
    unsigned char lead = lead_;
    // A lead byte sets how many continuation bytes follow, and each continuation shifts six more
    // bits in. For E2 82 AC: codePoint starts at 2, becomes 0x82, then 0x20AC, which is emitted
    // after the third byte.
    for (const char ch : block) {
        const auto byte = static_cast<unsigned char>(ch);
        if (pending > 0) {
            if (byte < lower || byte > upper) {
                fail(byte);
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
            // Only the first continuation byte sees the narrowed bounds set for E0, ED, F0 and F4;
            // later ones use 0x80..0xBF.
            lower = 0x80;
            upper = 0xBF;
            if (--pending == 0) {
                emit(decoded, codePoint);
            }
            continue;
        }
        // Kept so finish can name the byte that started an unfinished sequence.
        lead = byte;
        lower = 0x80;
        upper = 0xBF;
        if (byte < 0x80) {
            emit(decoded, byte);
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            pending = 1;
            codePoint = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending = 2;
            codePoint = byte & 0x0F;
            if (byte == 0xE0) {
                lower = 0xA0; // overlong below
            } else if (byte == 0xED) {
                upper = 0x9F; // surrogates above
            }
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            pending = 3;
            codePoint = byte & 0x07;
            if (byte == 0xF0) {
                lower = 0x90; // overlong below
            } else if (byte == 0xF4) {
                upper = 0x8F; // beyond U+10FFFF above
            }
        } else {
            // Reached for a stray continuation byte 80..BF, for C0 and C1, and for F5..FF.
            fail(byte);
        }
    }
    // Saved so the next block resumes inside a sequence split between blocks.
    codePoint_ = codePoint;
    pending_ = pending;
    lower_ = lower;
    upper_ = upper;
    lead_ = lead;
    out.append(decoded);
}

void StrictUtf8Decoder::feed(std::string_view block, std::u16string& out) { decode(block, out); }

void StrictUtf8Decoder::feed(std::string_view block, std::u32string& out) { decode(block, out); }

void StrictUtf8Decoder::finish() const {
    // Only a sequence left open at the end fails, and the message names its lead byte: input
    // ending in E2 82 reports \xe2.
    if (pending_ > 0) {
        failDecoding(lead_, "UTF-8 end-of-stream check");
    }
}

// ---------------------------------------------------------------------------

LazyText::LazyText(std::unique_ptr<PieceSource> pieces, std::size_t start)
    : pieces_(std::move(pieces)), start_(start) {}

bool LazyText::fill() {
    // Loops because a piece may be empty. start_ skips units of the first piece only; if it lies
    // past that piece's end, the next piece starts at 0.
    while (pos_ >= piece_.size()) {
        if (!pieces_) {
            return false;
        }
        std::optional<std::u16string> piece = pieces_->next();
        if (!piece) {
            // Dropping the source at its end makes later calls return nothing without asking it
            // again.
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
    // Units outside D800..DBFF, lone low surrogates included, are returned as they are.
    if (unit < 0xD800 || unit > 0xDBFF) {
        return unit;
    }
    // A high surrogate without its low half stands for itself rather than
    // pairing with whatever follows.
    if (!fill()) {
        return unit;
    }
    // The low half is only examined, and is consumed only when it pairs. fill may have loaded the
    // next piece, so a pair split between pieces still joins.
    const char16_t low = piece_[pos_];
    if (low < 0xDC00 || low > 0xDFFF) {
        return unit;
    }
    ++pos_;
    // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

LazyText unpackLazyText(std::unique_ptr<PieceSource> pieces, std::size_t start) {
    return LazyText(std::move(pieces), start);
}

LazyText readUtf8File(const std::string& path) {
    FileLock lock(path, false);
    // The reader lock is taken before opening; if open fails, the lock's destructor releases it as
    // failIo throws.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failIo(path, "openFile", errno);
    }
    // Opening a directory succeeds here; reading it would not.
    struct stat info {};
    // The descriptor is closed here by hand because FilePieces does not own it yet.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        failIo(path, "openFile", EISDIR);
    }
    // FilePieces now owns the descriptor and the lock; nothing is read until the first character
    // is asked for.
    return unpackLazyText(std::make_unique<FilePieces>(fd, path, std::move(lock)), 0);
}

std::u32string readRest(LazyText& text) {
    std::u32string out;
    // Any read or decoding failure propagates out of next.
    while (std::optional<char32_t> c = text.next()) {
        out.push_back(*c);
    }
    return out;
}

std::pair<int64_t, std::string> utf8WithLength(std::u32string_view text) {
    std::string bytes = toUtf8(text);
    // Counts UTF-8 bytes, not characters: U+20AC gives 3.
    const auto count = static_cast<int64_t>(bytes.size());
    return {count, std::move(bytes)};
}

// ---------------------------------------------------------------------------

std::string searchResultPath(std::string_view pattern, std::string_view name) {
    const std::string dir = directoryPart(pattern);
    if (name.empty()) {
        return dir;
    }
    if (isSeparator(dir.back()) || (dir.size() == 2 && isDriveLetter(dir[0]) && dir[1] == ':')) {
        return dir + std::string(name);
    }
    return dir + "\\" + std::string(name);
}

std::vector<std::string> directoryEntries(const std::string& pattern) {
    // This system separates paths with '/' alone; a backslash belongs to the
    // name pattern.
    const std::size_t slash = pattern.rfind('/');
    // The opened directory keeps its trailing '/', and a pattern with no '/' lists the current
    // directory.
    const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string_view namePattern =
        slash == std::string::npos ? std::string_view(pattern) : std::string_view(pattern).substr(slash + 1);

    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr) {
        failIo(pattern, "findFirstFile", errno);
    }
    std::vector<std::string> paths;
    for (;;) {
        // Cleared because readdir returns null both at the end and on error, and only a set errno
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            if (errno != 0) {
                // Saved before closedir, which may change errno.
                const int error = errno;
                ::closedir(stream);
                failIo(pattern, "findNextFile", error);
            }
            break;
        }
        if (wildcardMatch(namePattern, entry->d_name)) {
            paths.push_back(searchResultPath(pattern, entry->d_name));
        }
    }
    if (::closedir(stream) != 0) {
        failIo(pattern, "findClose", errno);
    }
    // A listing with no match is reported as ENOENT.
    if (paths.empty()) {
        failIo(pattern, "findFirstFile", ENOENT);
    }
    return paths;
}

} // namespace tarnwick::common
