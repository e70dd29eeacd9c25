// The binary decoders run over the input in an order the input itself
// picks: each step takes one byte that names a decoder (and, for the
// counted text readers, four more bytes for the count) and runs it on what
// follows. A read that fails consumes nothing and says "not enough bytes";
// a read that succeeds consumes exactly its width and, encoded again, gives
// back the bytes it consumed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "Common/BinaryCodec.hpp"
#include "Common/Utf8.hpp"
#include "fuzz/FuzzInput.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::common;

// The bytes consumed between two positions of the input.
Bytes between(std::span<const std::uint8_t> input, std::size_t from, std::size_t to) {
    return Bytes(input.begin() + static_cast<std::ptrdiff_t>(from), input.begin() + static_cast<std::ptrdiff_t>(to));
}

// Runs a fixed-width reader and checks what it consumed against the writer.
template <class T, class Read, class Write>
void fixedWidth(ByteReader& in, std::span<const std::uint8_t> input, std::size_t width, Read read, Write write) {
    const std::size_t start = in.position();
    const Decoded<T> value = read(in);
    if (!value.ok()) {
        fuzz::check(in.remaining() < width);
        fuzz::check(value.failure() == (DecodeFailure{"not enough bytes", start}));
        fuzz::check(in.position() == start);
        return;
    }
    fuzz::check(in.position() == start + width);
    Bytes again;
    write(again, value.value());
    fuzz::check(again == between(input, start, in.position()));
}

// The characters of UTF-8 text, or nothing when they are malformed; taking
// them twice gives the same answer.
void takeCharacters(const DeferredUtf8Text& text) {
    std::u32string characters;
    const bool wellFormed = fuzz::expectFatal([&] { characters = text.characters(); });
    fuzz::check(fuzz::expectFatal([&] { (void)text.characters(); }) == wellFormed);
    if (wellFormed) {
        fuzz::check(toUtf8(characters) == text.bytes());
    }
}

// A counted read (count < 0 reads nothing) of text or UTF-8 bytes.
template <class Read>
void counted(ByteReader& in, std::span<const std::uint8_t> input, int32_t count, Read read) {
    const std::size_t start = in.position();
    const std::size_t wanted = count <= 0 ? 0 : static_cast<std::size_t>(count);
    const auto value = read(in, count);
    if (!value.ok()) {
        fuzz::check(in.remaining() < wanted);
        fuzz::check(value.failure() == (DecodeFailure{"not enough bytes", start}));
        fuzz::check(in.position() == start);
        return;
    }
    fuzz::check(in.position() == start + wanted);
    const Bytes consumed = between(input, start, in.position());
    using Value = std::decay_t<decltype(value.value())>;
    if constexpr (std::is_same_v<Value, std::u32string>) {
        Bytes again;
        writeLatin1Text(again, value.value());
        fuzz::check(again == consumed);
    } else {
        fuzz::check(value.value().bytes() == std::string(consumed.begin(), consumed.end()));
        takeCharacters(value.value());
    }
}

// A sized read: four count bytes, then as counted; the count stays consumed
// when the text is short.
template <class Read>
void sized(ByteReader& in, std::span<const std::uint8_t> input, Read read) {
    const std::size_t start = in.position();
    ByteReader probe(input);
    (void)probe.take(start);
    const Decoded<int32_t> count = readIntW32(probe);
    const auto value = read(in);
    if (!count.ok()) {
        fuzz::check(!value.ok() && value.failure() == (DecodeFailure{"not enough bytes", start}));
        fuzz::check(in.position() == start);
        return;
    }
    const std::size_t textStart = start + 4;
    const std::size_t wanted = count.value() <= 0 ? 0 : static_cast<std::size_t>(count.value());
    if (!value.ok()) {
        fuzz::check(input.size() - textStart < wanted);
        fuzz::check(value.failure() == (DecodeFailure{"not enough bytes", textStart}));
        fuzz::check(in.position() == textStart);
        return;
    }
    fuzz::check(in.position() == textStart + wanted);
    using Value = std::decay_t<decltype(value.value())>;
    Bytes again;
    if constexpr (std::is_same_v<Value, std::u32string>) {
        writeSizedLatin1Text(again, value.value());
        if (count.value() < 0) {
            fuzz::check(value.value().empty());
        } else {
            fuzz::check(again == between(input, start, in.position()));
        }
    } else {
        const Bytes text = between(input, textStart, in.position());
        fuzz::check(value.value().bytes() == std::string(text.begin(), text.end()));
        takeCharacters(value.value());
    }
}

int32_t countFrom(ByteReader& steps) {
    const Decoded<int32_t> count = readIntW32(steps);
    return count.ok() ? count.value() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first half of the input names the steps, the second is decoded.
    const std::span<const std::uint8_t> whole(data, size);
    ByteReader steps(whole.first(size / 2));
    const std::span<const std::uint8_t> input = whole.subspan(size / 2);
    ByteReader in(input);
    while (steps.remaining() > 0) {
        const auto step = steps.take(1)[0];
        switch (step % 14) {
        case 0:
            fixedWidth<int32_t>(in, input, 1, readIntW8, writeIntW8);
            break;
        case 1:
            fixedWidth<int32_t>(in, input, 2, readIntW16, writeIntW16);
            break;
        case 2:
            fixedWidth<int32_t>(in, input, 4, readIntW32, writeIntW32);
            break;
        case 3:
            fixedWidth<int64_t>(in, input, 8, readInt64, writeInt64);
            break;
        case 4:
            fixedWidth<std::uint8_t>(in, input, 1, readWord8, writeWord8);
            break;
        case 5:
            fixedWidth<std::uint16_t>(in, input, 2, readWord16, writeWord16);
            break;
        case 6:
            fixedWidth<std::uint32_t>(in, input, 4, readWord32, writeWord32);
            break;
        case 7:
            fixedWidth<std::uint64_t>(in, input, 8, readWord64, writeWord64);
            break;
        case 8:
            counted(in, input, countFrom(steps), readLatin1Text);
            break;
        case 9:
            counted(in, input, countFrom(steps), readUtf8Text);
            break;
        case 10:
            sized(in, input, readSizedLatin1Text);
            break;
        case 11:
            sized(in, input, readSizedUtf8Text);
            break;
        case 12: {
            // A width class's reader takes what its writer wrote.
            const int32_t n = countFrom(steps);
            const int32_t widthClass = byteWidthClass(n);
            fuzz::check(widthClass >= 0 && widthClass <= 2);
            fixedWidth<int32_t>(in, input, static_cast<std::size_t>(byteWidths[static_cast<std::size_t>(widthClass)]),
                                widthReaders[static_cast<std::size_t>(widthClass)],
                                widthWriters[static_cast<std::size_t>(widthClass)]);
            break;
        }
        default: {
            // Raw bytes go out unchanged.
            const std::size_t n = std::min<std::size_t>(in.remaining(), step / 14);
            const std::size_t start = in.position();
            Bytes out;
            writeBytes(out, in.take(n));
            fuzz::check(out == between(input, start, start + n));
            break;
        }
        }
    }
    return 0;
}
