#pragma once

// Reading UTF-8 text files on demand: blocks are read and strictly decoded
// only as their characters are asked for.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::common {

// Where decoded text comes from: pieces of UTF-16 code units, one after
// another, each computed only when asked for. A piece never splits a
// surrogate pair.
class PieceSource {
public:
    virtual ~PieceSource() = default;
    // The next piece, or nothing once the text has ended.
    virtual std::optional<std::u16string> next() = 0;
    // Appends all the rest as UTF-8 at once, where the source holds it in
    // that form (a file does); false when it must be taken piece by piece.
    virtual bool drainUtf8(std::string& /*out*/) { return false; }
    // How many bytes the rest may take as UTF-8, when known (0 otherwise).
    virtual std::size_t sizeHint() const { return 0; }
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

    // Appends every character the text has left, a piece at a time.
    // Not called by the run: one of LazyText's operations, exercised through readRest by tests/Common/FileIOTest.cpp.
    void drainInto(std::u32string& out);
    // The same as UTF-8, packed as common::packCodePoints does should the
    // pieces hold a lone surrogate.
    void drainInto(std::string& out);

private:
    bool fill();
    template <class Append>
    void drainPieces(Append&& append);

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
// Not called by the run: one of Common's operations, exercised by tests/Common/FileIOTest.cpp.
std::u32string readRest(LazyText& text);

// The same as UTF-8 bytes, the form the parsers read: a file's text comes
// as the bytes it holds once they have passed the strict decoder, with the
// same failures at the same place.
std::string readRestUtf8(LazyText& text);

} // namespace tarnwick::common
