#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// UTF-8 bytes of a code-point string. A surrogate code point cannot be
// encoded and becomes U+FFFD, as everywhere text leaves the program.
std::string toUtf8(std::u32string_view text);

// Appends the UTF-8 bytes of one code point (a surrogate becomes U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// Code points of a text known to be ASCII or valid UTF-8 (program literals
// and test fixtures). Decoded by the strict decoder below, so malformed
// input fails with its message.
// Not called by the run: one of Common's operations, exercised by tests/Common/Utf8Test.cpp and the parser tests.
std::u32string fromUtf8(std::string_view bytes);

} // namespace tarnwick

namespace tarnwick::common {

// The program's one UTF-8 decoder. Strict (no overlong forms, surrogates or
// values above U+10FFFF) and fed block by block: a sequence that a block
// leaves open is completed by the next one. A fault throws FatalError naming
// the offending byte: "Cannot decode byte '\x..': UTF-8 block decoder:
// Invalid UTF-8 stream".
class StrictUtf8Decoder {
public:
    // Decodes the whole block before handing anything over, so a fault in
    // it leaves both out and the decoder as they were.
    void feed(std::string_view block, std::u16string& out);
    // Not called by the run (the code-point form): a decoder operation, exercised by tests/Common/Utf8Test.cpp.
    void feed(std::string_view block, std::u32string& out);
    // The checked bytes themselves: the text stays UTF-8, each sequence
    // appended whole once its last byte has come.
    void feed(std::string_view block, std::string& out);
    // Throws, naming the open sequence's first byte, when the input ended
    // inside a sequence.
    void finish() const;

private:
    template <class Unit>
    void decode(std::string_view block, std::basic_string<Unit>& out);
    // The bytes of the sequence left open after a block, and keeping them.
    std::size_t openBytes(std::string_view block, int pending, unsigned char lead) const;
    void keepOpen(std::string_view block, std::size_t held);

    char32_t codePoint_ = 0;
    int pending_ = 0; // continuation bytes still to come
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
    unsigned char lead_ = 0;
    // The bytes so far of the open sequence, for the UTF-8 output.
    unsigned char open_[3] = {0, 0, 0};
    int opened_ = 0;
};

// The code points of a whole UTF-8 text, strictly decoded.
// Not called by the run: one of Common's operations, exercised through fromUtf8 by tests/Common/Utf8Test.cpp.
std::u32string decodeUtf8(std::string_view bytes);

// The valid UTF-8 sequence that a text (not empty) starts with, as strict as
// the decoder: its code point and length in bytes, or a length of 0 when the
// first byte begins none.
struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;
};
Utf8Sequence utf8SequenceAt(std::string_view text);

// The parsers read their text as bytes: a file's text is its UTF-8. A
// code-point string made in memory may also hold surrogates or values above
// U+10FFFF, which UTF-8 cannot carry; packing writes every 32-bit value in
// UTF-8's pattern, extended by lead bytes F8 to FE for the wider values, so
// that unpacking gives the very same code points back. For a string of
// Unicode scalar values the packed form is its UTF-8.
std::string packCodePoints(std::u32string_view text);
// The same for a text that is not needed afterwards: its code points are
// given back as soon as they are packed, so both are not held for longer.
// Not called by the run: one of Common's operations, exercised through readConfig by tests/ConfigFile/StoreTest.cpp.
std::string packAndFree(std::u32string& text);
void appendPacked(std::string& out, char32_t codePoint);
std::u32string unpackCodePoints(std::string_view packed);

// Code points in a packed text: the bytes that do not continue a sequence.
// Not called by the run: one of Common's operations, exercised by tests/Common/Utf8Test.cpp.
std::size_t countCodePoints(std::string_view packed);

} // namespace tarnwick::common
