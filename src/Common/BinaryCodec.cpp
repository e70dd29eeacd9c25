/*
 * Implements the big-endian encoders and decoders over a byte buffer and a ByteReader. Every
 * fixed-width read goes through takeBigEndian, which checks the remaining bytes before consuming
 * any, so a failed read leaves the reader where it was and reports that position. The signed
 * readers widen the unsigned word through convert. Counted text reads pass the count through
 * takeCounted before copying, and the sized variants first read a 4-byte count. UTF-8 text is
 * validated only later, when DeferredUtf8Text::characters is called.
 */
#include "Common/BinaryCodec.hpp"

#include "Common/FileIO.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {

namespace {

template <class Word>
void appendBigEndian(Bytes& out, Word w) {
    // Emits the most significant byte first. For a 16-bit word, shift takes 8 and then 0, so
    // 0x1234 appends 0x12 and then 0x34.
    for (int shift = static_cast<int>(sizeof(Word) * 8) - 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(w >> shift));
    }
}

template <class Word>
Decoded<Word> takeBigEndian(ByteReader& in) {
    // This check comes before take, which requires n not to exceed remaining(). The failure
    // position is the first byte of this read.
    if (in.remaining() < sizeof(Word)) {
        return DecodeFailure{"not enough bytes", in.position()};
    }
    Word w = 0;
    for (const std::uint8_t byte : in.take(sizeof(Word))) {
        // Shifts the accumulator left one byte for each input byte: bytes 0x12, 0x34 give 0x1234.
        w = static_cast<Word>((w << 8) | byte);
    }
    return w;
}

template <class To, class From>
Decoded<To> convert(const Decoded<From>& read) {
    if (!read.ok()) {
        // The failure is passed on unchanged, so the reported position stays that of the read that
        // failed.
        return read.failure();
    }
    return static_cast<To>(read.value());
}

// The bytes of a counted read. The count is checked against the input before
// anything is allocated for it.
Decoded<std::span<const std::uint8_t>> takeCounted(ByteReader& in, int32_t count) {
    // Tested before the size_t cast below, where a negative count would wrap to a huge size.
    if (count <= 0) {
        return std::span<const std::uint8_t>();
    }
    const auto size = static_cast<std::size_t>(count);
    if (in.remaining() < size) {
        return DecodeFailure{"not enough bytes", in.position()};
    }
    return in.take(size);
}

} // namespace

std::u32string DeferredUtf8Text::characters() const {
    std::u32string out;
    StrictUtf8Decoder decoder;
    // feed throws on a malformed byte, and finish throws when the bytes end inside a sequence. So
    // characters() either returns every character or throws.
    decoder.feed(bytes_, out);
    decoder.finish();
    return out;
}

// The int writers truncate by casting. writeIntW8(300) stores 300 mod 256 = 44, and
// writeIntW16(-1) appends 0xFF, 0xFF.
void writeIntW8(Bytes& out, int32_t n) { appendBigEndian(out, static_cast<std::uint8_t>(n)); }
void writeIntW16(Bytes& out, int32_t n) { appendBigEndian(out, static_cast<std::uint16_t>(n)); }
void writeIntW32(Bytes& out, int32_t n) { appendBigEndian(out, static_cast<std::uint32_t>(n)); }
void writeInt64(Bytes& out, int64_t n) { appendBigEndian(out, static_cast<std::uint64_t>(n)); }
void writeWord8(Bytes& out, std::uint8_t w) { appendBigEndian(out, w); }
void writeWord16(Bytes& out, std::uint16_t w) { appendBigEndian(out, w); }
void writeWord32(Bytes& out, std::uint32_t w) { appendBigEndian(out, w); }
void writeWord64(Bytes& out, std::uint64_t w) { appendBigEndian(out, w); }

void writeBytes(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void writeLatin1Text(Bytes& out, std::u32string_view text) {
    for (const char32_t c : text) {
        out.push_back(c <= 0xFF ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'});
    }
}

void writeSizedLatin1Text(Bytes& out, std::u32string_view text) {
    // Counts characters, which equals the bytes written because each character becomes one byte.
    writeIntW32(out, static_cast<int32_t>(text.size()));
    writeLatin1Text(out, text);
}

void writeSizedUtf8Text(Bytes& out, std::u32string_view text) {
    const std::string utf8 = toUtf8(text);
    // Counted after encoding, since one character can take up to four UTF-8 bytes.
    writeIntW32(out, static_cast<int32_t>(utf8.size()));
    out.insert(out.end(), utf8.begin(), utf8.end());
}

// The unsigned word is widened to int32_t. The 1- and 2-byte readers therefore give only
// non-negative values, while readIntW32 of FF FF FF FF gives -1.
Decoded<int32_t> readIntW8(ByteReader& in) { return convert<int32_t>(takeBigEndian<std::uint8_t>(in)); }
Decoded<int32_t> readIntW16(ByteReader& in) { return convert<int32_t>(takeBigEndian<std::uint16_t>(in)); }
Decoded<int32_t> readIntW32(ByteReader& in) { return convert<int32_t>(takeBigEndian<std::uint32_t>(in)); }
Decoded<int64_t> readInt64(ByteReader& in) { return convert<int64_t>(takeBigEndian<std::uint64_t>(in)); }
Decoded<std::uint8_t> readWord8(ByteReader& in) { return takeBigEndian<std::uint8_t>(in); }
Decoded<std::uint16_t> readWord16(ByteReader& in) { return takeBigEndian<std::uint16_t>(in); }
Decoded<std::uint32_t> readWord32(ByteReader& in) { return takeBigEndian<std::uint32_t>(in); }
Decoded<std::uint64_t> readWord64(ByteReader& in) { return takeBigEndian<std::uint64_t>(in); }

Decoded<std::u32string> readLatin1Text(ByteReader& in, int32_t count) {
    const auto bytes = takeCounted(in, count);
    if (!bytes.ok()) {
        return bytes.failure();
    }
    // Each byte becomes the character of the same value, 0 to 255.
    return std::u32string(bytes.value().begin(), bytes.value().end());
}

Decoded<DeferredUtf8Text> readUtf8Text(ByteReader& in, int32_t count) {
    const auto bytes = takeCounted(in, count);
    if (!bytes.ok()) {
        return bytes.failure();
    }
    return DeferredUtf8Text(std::string(bytes.value().begin(), bytes.value().end()));
}

Decoded<std::u32string> readSizedLatin1Text(ByteReader& in) {
    // The count is signed: FF FF FF FF reads as -1 and gives empty text, consuming only the four
    // count bytes.
    const auto count = readIntW32(in);
    if (!count.ok()) {
        return count.failure();
    }
    return readLatin1Text(in, count.value());
}

Decoded<DeferredUtf8Text> readSizedUtf8Text(ByteReader& in) {
    const auto count = readIntW32(in);
    if (!count.ok()) {
        return count.failure();
    }
    return readUtf8Text(in, count.value());
}

int32_t byteWidthClass(int32_t n) {
    // 255 gives 0, 256 gives 1 and 65536 gives 2. The result indexes byteWidths, widthWriters and
    // widthReaders.
    if (n <= 0xFF) {
        return 0;
    }
    if (n <= 0xFFFF) {
        return 1;
    }
    return 2;
}

} // namespace tarnwick::common
