#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

// Big-endian binary codecs. Encoders append to a byte buffer and never fail;
// decoders read from the front of a ByteReader.
// Not called by the run: Common's codecs, exercised by tests/Common/BinaryCodecTest.cpp and tests/fuzz/BinaryFuzz.cpp.

using Bytes = std::vector<std::uint8_t>;

// A decoder's failure: its message and the input position of the first byte
// of the read that failed (nothing of that read is consumed).
struct DecodeFailure {
    std::string message;
    std::size_t position;

    bool operator==(const DecodeFailure&) const = default;
};

// A decoder's value or its failure.
template <class T>
class Decoded {
public:
    Decoded(T value) : result_(std::move(value)) {}
    Decoded(DecodeFailure failure) : result_(std::move(failure)) {}

    bool ok() const { return result_.index() == 0; }

    const T& value() const {
        if (!ok()) {
            throw FatalError("Decoded: no value, the read failed with \"" + failure().message + "\"");
        }
        return std::get<0>(result_);
    }

    const DecodeFailure& failure() const {
        if (ok()) {
            throw FatalError("Decoded: no failure, the read succeeded");
        }
        return std::get<1>(result_);
    }

private:
    std::variant<T, DecodeFailure> result_;
};

// Input bytes and the position of the next one to read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> input) : input_(input) {}
    // The reader only looks at its input, which must outlive it.
    explicit ByteReader(Bytes&&) = delete;

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return input_.size() - pos_; }
    // The next n bytes, consumed; n must not exceed remaining().
    std::span<const std::uint8_t> take(std::size_t n) {
        const auto bytes = input_.subspan(pos_, n);
        pos_ += n;
        return bytes;
    }

private:
    std::span<const std::uint8_t> input_;
    std::size_t pos_ = 0;
};

// UTF-8 bytes whose check is made when their characters are taken, so that
// reading them succeeds as soon as the bytes are there.
class DeferredUtf8Text {
public:
    explicit DeferredUtf8Text(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& bytes() const { return bytes_; }
    // The characters; malformed UTF-8 throws FatalError.
    std::u32string characters() const;

private:
    std::string bytes_;
};

void writeIntW8(Bytes& out, int32_t n);
void writeIntW16(Bytes& out, int32_t n);
void writeIntW32(Bytes& out, int32_t n);
void writeInt64(Bytes& out, int64_t n);
void writeWord8(Bytes& out, std::uint8_t w);
void writeWord16(Bytes& out, std::uint16_t w);
void writeWord32(Bytes& out, std::uint32_t w);
void writeWord64(Bytes& out, std::uint64_t w);
void writeBytes(Bytes& out, std::span<const std::uint8_t> bytes);
// One byte per character; a character above U+00FF becomes '?'.
void writeLatin1Text(Bytes& out, std::u32string_view text);
// A 4-byte count of characters, then writeLatin1Text.
void writeSizedLatin1Text(Bytes& out, std::u32string_view text);
// A 4-byte count of UTF-8 bytes, then the bytes (surrogates as U+FFFD).
void writeSizedUtf8Text(Bytes& out, std::u32string_view text);

Decoded<int32_t> readIntW8(ByteReader& in);
Decoded<int32_t> readIntW16(ByteReader& in);
Decoded<int32_t> readIntW32(ByteReader& in);
Decoded<int64_t> readInt64(ByteReader& in);
Decoded<std::uint8_t> readWord8(ByteReader& in);
Decoded<std::uint16_t> readWord16(ByteReader& in);
Decoded<std::uint32_t> readWord32(ByteReader& in);
Decoded<std::uint64_t> readWord64(ByteReader& in);
// count bytes, one character each; a count of 0 or less reads nothing.
Decoded<std::u32string> readLatin1Text(ByteReader& in, int32_t count);
// count bytes of UTF-8; a count of 0 or less reads nothing.
Decoded<DeferredUtf8Text> readUtf8Text(ByteReader& in, int32_t count);
// A signed 4-byte count, then readLatin1Text or readUtf8Text.
Decoded<std::u32string> readSizedLatin1Text(ByteReader& in);
Decoded<DeferredUtf8Text> readSizedUtf8Text(ByteReader& in);

// The narrowest of the 1-, 2- and 4-byte integer codecs that holds n: 0, 1
// or 2. A negative n gives 0.
int32_t byteWidthClass(int32_t n);

using WidthWriter = void (*)(Bytes&, int32_t);
using WidthReader = Decoded<int32_t> (*)(ByteReader&);

inline constexpr std::array<int32_t, 3> byteWidths = {1, 2, 4};
inline constexpr std::array<WidthWriter, 3> widthWriters = {&writeIntW8, &writeIntW16, &writeIntW32};
inline constexpr std::array<WidthReader, 3> widthReaders = {&readIntW8, &readIntW16, &readIntW32};

} // namespace tarnwick::common
