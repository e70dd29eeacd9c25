#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/TextSink.hpp"

namespace tarnwick::common {

// Writes the content that produce hands to its sink into path, as UTF-8
// bytes unchanged (putText turns surrogates into U+FFFD). The bytes stream
// into a temporary file beside path, which replaces path only once produce
// has returned; when anything fails the temporary file is removed, path
// stays as it was and the failure passes on. produce is not called unless
// the file could be opened.
void writeUtf8File(const std::string& path, const std::function<void(TextSink&)>& produce);

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF),
// fed block by block: a sequence that a block leaves open is completed by
// the next one. A fault throws FatalError naming the offending byte.
class StrictUtf8Decoder {
public:
    // Decodes the whole block before handing anything over, so a fault in
    // it leaves out untouched.
    void feed(std::string_view block, std::u16string& out);
    void feed(std::string_view block, std::u32string& out);
    // Throws when the input ended inside a sequence.
    void finish() const;

private:
    template <class Out>
    void decode(std::string_view block, Out& out);

    char32_t codePoint_ = 0;
    int pending_ = 0; // continuation bytes still to come
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
    unsigned char lead_ = 0;
};

// Where decoded text comes from: pieces of UTF-16 code units, one after
// another, each computed only when asked for. A piece never splits a
// surrogate pair.
class PieceSource {
public:
    virtual ~PieceSource() = default;
    // The next piece, or nothing once the text has ended.
    virtual std::optional<std::u16string> next() = 0;
};

// Characters taken one at a time from a PieceSource. A failure of the source
// surfaces at the character where it arises. Dropping the text drops the
// source (a file reader then closes its file).
class LazyText {
public:
    LazyText(std::unique_ptr<PieceSource> pieces, std::size_t start);
    LazyText(LazyText&&) noexcept = default;
    LazyText& operator=(LazyText&&) noexcept = default;
    LazyText(const LazyText&) = delete;
    LazyText& operator=(const LazyText&) = delete;

    // The next character, or nothing at the end of the text.
    std::optional<char32_t> next();

private:
    bool fill();

    std::unique_ptr<PieceSource> pieces_;
    std::u16string piece_;
    std::size_t pos_ = 0;
    std::size_t start_;
};

// The characters of the decoded text, from position start (in code units)
// of its first piece.
LazyText unpackLazyText(std::unique_ptr<PieceSource> pieces, std::size_t start);

// Opens path at once and reads it in blocks of readBlockSize bytes as its
// characters are asked for; a byte-order mark is the character U+FEFF. The
// file stays open, and locked against writers, until its end has been read
// or the text is dropped.
LazyText readUtf8File(const std::string& path);

inline constexpr std::size_t readBlockSize = 32760;

// Every character that text has left.
std::u32string readRest(LazyText& text);

// The UTF-8 form of text (surrogates as U+FFFD) and its length in bytes.
std::pair<int64_t, std::string> utf8WithLength(std::u32string_view text);

// The paths of the directory entries that pattern matches ('*' any run of
// characters, '?' any one), "." and ".." included, in the order the system
// lists them. A pattern that matches nothing fails.
std::vector<std::string> directoryEntries(const std::string& pattern);

// The path under which directoryEntries reports name for pattern: the
// pattern's directory part joined to name.
std::string searchResultPath(std::string_view pattern, std::string_view name);

} // namespace tarnwick::common
