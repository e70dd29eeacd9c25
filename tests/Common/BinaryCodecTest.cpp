/*
 * Checks the big-endian binary codec. Writers append to a Bytes buffer. Readers take from a
 * ByteReader and return either a value or a DecodeFailure, which holds a message and the offset
 * where the read began. Narrow integers have a width class, chosen by byteWidthClass, that indexes
 * parallel tables of writers, readers and byte counts. Text is Latin-1 or UTF-8, with or without a
 * four-byte count in front. UTF-8 is checked only when its characters are taken.
 */
#include "Common/BinaryCodec.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Common/FatalError.hpp"
#include "Support/AllocationProbe.hpp"
#include "TestSupport.hpp"

namespace tarnwick::common {
namespace {

TEST(BinaryCodec, ByteWidthClassPicksTheNarrowestCodec) {
    struct Case {
        int32_t n;
        int32_t widthClass;
    };
    // The class is the fewest bytes that hold the value: up to 255 is class 0, up to 65535 is
    // class 1, and anything larger is class 2. Negative values fall to class 0.
    const Case cases[] = {{0, 0}, {255, 0}, {256, 1}, {65535, 1}, {65536, 2}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(byteWidthClass(c.n), c.widthClass);
    }
}

TEST(BinaryCodec, WidthTablesAgreeClassByClass) {
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Bytes out;
        // Each class writes 0x01020304 and reads it back. The byte count must match the table, and
        // only the low bytes survive: 0x04 for class 0 and 0x0304 for class 1.
        widthWriters[i](out, 0x01020304);
        EXPECT_EQ(out.size(), static_cast<std::size_t>(byteWidths[i]));
        ByteReader in(out);
        const auto back = widthReaders[i](in);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), 0x01020304 & static_cast<int32_t>((1ULL << (8 * byteWidths[i])) - 1));
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(BinaryCodec, EncodersAppendBigEndianBytes) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> write;
        Bytes bytes;
    };
    const Case cases[] = {
        {"W8 keeps the low byte", [](Bytes& o) { writeIntW8(o, 300); }, {0x2C}},
        {"W8 of -1", [](Bytes& o) { writeIntW8(o, -1); }, {0xFF}},
        {"W16 keeps the low bytes", [](Bytes& o) { writeIntW16(o, 65536); }, {0x00, 0x00}},
        {"W32 of -2", [](Bytes& o) { writeIntW32(o, -2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"Int64 of 1", [](Bytes& o) { writeInt64(o, 1); }, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"Int64 of -1", [](Bytes& o) { writeInt64(o, -1); }, Bytes(8, 0xFF)},
        {"Word8", [](Bytes& o) { writeWord8(o, 0xAB); }, {0xAB}},
        {"Word16", [](Bytes& o) { writeWord16(o, 258); }, {0x01, 0x02}},
        {"Word32", [](Bytes& o) { writeWord32(o, 0xDEADBEEF); }, {0xDE, 0xAD, 0xBE, 0xEF}},
        {"Word64", [](Bytes& o) { writeWord64(o, 258); }, {0, 0, 0, 0, 0, 0, 0x01, 0x02}},
        {"raw bytes, no count", [](Bytes& o) { writeBytes(o, Bytes{0x00, 0xFF, 0x10}); }, {0x00, 0xFF, 0x10}},
        {"Latin-1 replaces wide characters", [](Bytes& o) { writeLatin1Text(o, U"A\u00E9\u20AC\U0001F600"); },
         {0x41, 0xE9, 0x3F, 0x3F}},
        {"Latin-1 of nothing", [](Bytes& o) { writeLatin1Text(o, U""); }, {}},
        {"sized Latin-1 counts characters", [](Bytes& o) { writeSizedLatin1Text(o, U"\u00E9\u20AC"); },
         {0, 0, 0, 2, 0xE9, 0x3F}},
        {"sized Latin-1 of nothing", [](Bytes& o) { writeSizedLatin1Text(o, U""); }, {0, 0, 0, 0}},
        {"sized UTF-8 counts bytes", [](Bytes& o) { writeSizedUtf8Text(o, U"\u00E9\u20AC"); },
         {0, 0, 0, 5, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {"sized UTF-8 replaces surrogates", [](Bytes& o) { writeSizedUtf8Text(o, std::u32string(1, char32_t{0xD800})); },
         {0, 0, 0, 3, 0xEF, 0xBF, 0xBD}},
        {"sized UTF-8 of nothing", [](Bytes& o) { writeSizedUtf8Text(o, U""); }, {0, 0, 0, 0}},
        {"values follow each other",
         [](Bytes& o) {
             writeWord8(o, 1);
             writeIntW16(o, 2);
             writeSizedLatin1Text(o, U"x");
         },
         {0x01, 0x00, 0x02, 0, 0, 0, 1, 0x78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts with one marker byte that must still come first afterwards. An encoder
        // that cleared the buffer instead of appending would fail here.
        Bytes out(1, 0x99); // encoders append
        c.write(out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), 0x99);
        EXPECT_EQ(Bytes(out.begin() + 1, out.end()), c.bytes);
    }
}

TEST(BinaryCodec, IntegerDecodersReadBigEndian) {
    const Bytes minusTwo{0xFF, 0xFF, 0xFF, 0xFE};
    const Bytes allOnes{0xFF, 0xFF};
    ByteReader in8(allOnes);
    // Narrow reads are not sign-extended: W8 and W16 of all-ones bytes give 255 and 65535. W32
    // gives -2, and INT32_MIN when only its top bit is set.
    EXPECT_EQ(readIntW8(in8).value(), 255); // -1 does not survive class 0
    ByteReader in16(allOnes);
    EXPECT_EQ(readIntW16(in16).value(), 65535);
    ByteReader in32(minusTwo);
    EXPECT_EQ(readIntW32(in32).value(), -2);
    ByteReader inWord32(minusTwo);
    EXPECT_EQ(readWord32(inWord32).value(), 4294967294u);
    const Bytes minusOne(8, 0xFF);
    ByteReader in64(minusOne);
    EXPECT_EQ(readInt64(in64).value(), -1);
    // Consecutive reads from one reader take 1, 2, 4 and 8 bytes, so the fifteen bytes end exactly
    // used up.
    const Bytes mixed{0x80, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0x01, 0x02};
    ByteReader in(mixed);
    EXPECT_EQ(readWord8(in).value(), 0x80);
    EXPECT_EQ(readWord16(in).value(), 0x0102);
    EXPECT_EQ(readWord32(in).value(), 0x01020304u);
    EXPECT_EQ(readWord64(in).value(), 258u);
    EXPECT_EQ(in.remaining(), 0u);
    const Bytes high{0x80, 0, 0, 0};
    ByteReader inHigh(high);
    EXPECT_EQ(readIntW32(inHigh).value(), INT32_MIN);
}

TEST(BinaryCodec, ShortInputFailsAndConsumesNothing) {
    struct Case {
        const char* name;
        std::function<bool(ByteReader&)> read; // true when the read succeeded
        std::size_t available;
    };
    // Each row offers one byte fewer than the read needs. The read must fail and leave the
    // position at 0.
    const Case cases[] = {
        {"IntW8", [](ByteReader& in) { return readIntW8(in).ok(); }, 0},
        {"IntW16", [](ByteReader& in) { return readIntW16(in).ok(); }, 1},
        {"IntW32", [](ByteReader& in) { return readIntW32(in).ok(); }, 3},
        {"Int64", [](ByteReader& in) { return readInt64(in).ok(); }, 7},
        {"Word8", [](ByteReader& in) { return readWord8(in).ok(); }, 0},
        {"Word16", [](ByteReader& in) { return readWord16(in).ok(); }, 1},
        {"Word32", [](ByteReader& in) { return readWord32(in).ok(); }, 3},
        {"Word64", [](ByteReader& in) { return readWord64(in).ok(); }, 7},
        {"Latin-1 count 3", [](ByteReader& in) { return readLatin1Text(in, 3).ok(); }, 2},
        {"UTF-8 count 3", [](ByteReader& in) { return readUtf8Text(in, 3).ok(); }, 2},
        {"sized Latin-1 count field", [](ByteReader& in) { return readSizedLatin1Text(in).ok(); }, 3},
        {"sized UTF-8 count field", [](ByteReader& in) { return readSizedUtf8Text(in).ok(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes input(c.available, 0x41);
        ByteReader in(input);
        EXPECT_FALSE(c.read(in));
        EXPECT_EQ(in.position(), 0u);
    }
    // The failure itself carries the message and where the read began.
    const Bytes three{1, 2, 3};
    ByteReader in(three);
    const auto read = readIntW32(in);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.failure(), (DecodeFailure{"not enough bytes", 0}));
}

TEST(BinaryCodec, SizedTextTooShortKeepsItsCountConsumed) {
    // The count says 3, but only two bytes follow. The count stays consumed, the failure points at
    // offset 4, and the two text bytes remain to be read.
    const Bytes input{0, 0, 0, 3, 0x41, 0x42};
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "Latin-1");
        ByteReader in(input);
        const DecodeFailure failure =
            utf8 ? readSizedUtf8Text(in).failure() : readSizedLatin1Text(in).failure();
        EXPECT_EQ(failure, (DecodeFailure{"not enough bytes", 4}));
        EXPECT_EQ(in.position(), 4u);
        EXPECT_EQ(readWord16(in).value(), 0x4142); // 41 42 are still there
    }
}

TEST(BinaryCodec, HugeCountFailsWithoutAllocatingForIt) {
    // The count is 0x7FFFFFFF with six bytes after it. The largest allocation must stay under 1
    // MiB, so the count has to be checked against what remains before any space is reserved.
    const Bytes input{0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6};
    tarnwick::testing::resetLargestAllocation();
    ByteReader latin1(input);
    EXPECT_EQ(readSizedLatin1Text(latin1).failure().message, "not enough bytes");
    ByteReader utf8(input);
    EXPECT_EQ(readSizedUtf8Text(utf8).failure().message, "not enough bytes");
    ByteReader direct(input);
    EXPECT_FALSE(readUtf8Text(direct, INT32_MAX).ok());
    EXPECT_LT(tarnwick::testing::largestAllocation(), std::size_t{1} << 20);
}

TEST(BinaryCodec, CountOfZeroOrLessReadsNothing) {
    struct Case {
        const char* name;
        Bytes input;
        int32_t count; // used by the unsized readers
        bool sized;
        std::size_t consumed;
    };
    // A zero or negative count gives empty text and reads nothing. A sized count with the sign bit
    // set is treated the same way, after its four count bytes are consumed.
    const Case cases[] = {
        {"count 0 on empty input", {}, 0, false, 0},
        {"negative count", {0x41}, -5, false, 0},
        {"sized count of 0", {0, 0, 0, 0, 0x41}, 0, true, 4},
        {"sized count with the sign bit", {0x80, 0, 0, 0, 0x41}, 0, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader latin1(c.input);
        const auto text = c.sized ? readSizedLatin1Text(latin1) : readLatin1Text(latin1, c.count);
        EXPECT_EQ(text.value(), U"");
        EXPECT_EQ(latin1.position(), c.consumed);
        ByteReader utf8(c.input);
        const auto deferred = c.sized ? readSizedUtf8Text(utf8) : readUtf8Text(utf8, c.count);
        EXPECT_EQ(deferred.value().characters(), U"");
        EXPECT_EQ(utf8.position(), c.consumed);
    }
}

TEST(BinaryCodec, TextDecodersReadWhatTheEncodersWrote) {
    const std::u32string text = U"Caf\u00E9 \u20AC \U0001F600";
    Bytes out;
    writeSizedUtf8Text(out, text);
    writeSizedLatin1Text(out, U"Caf\u00E9\u00FF");
    writeLatin1Text(out, U"\u0080z");
    ByteReader in(out);
    EXPECT_EQ(readSizedUtf8Text(in).value().characters(), text);
    EXPECT_EQ(readSizedLatin1Text(in).value(), U"Caf\u00E9\u00FF");
    EXPECT_EQ(readLatin1Text(in, 2).value(), U"\u0080z");
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(BinaryCodec, MalformedUtf8FailsOnlyWhenItsCharactersAreTaken) {
    struct Case {
        const char* name;
        Bytes input;
        std::string message;
    };
    const Case cases[] = {
        {"bytes that cannot occur", {0xFF, 0xFE},
         "Cannot decode byte '\\xff': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"overlong form", {0xC1, 0x81}, "Cannot decode byte '\\xc1': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"encoded surrogate", {0xED, 0xB0, 0x80},
         "Cannot decode byte '\\xb0': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80},
         "Cannot decode byte '\\x90': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"cut off at the end", {0x41, 0xF0, 0x9F, 0x98},
         "Cannot decode byte '\\xf0': UTF-8 end-of-stream check: Invalid UTF-8 stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(c.input);
        // The read succeeds and consumes every byte, because decoding waits for characters(). That
        // call raises a fatal error naming the offending byte and the decoder stage that found it.
        const auto read = readUtf8Text(in, static_cast<int32_t>(c.input.size()));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(fatalText([&] { (void)read.value().characters(); }), c.message);
    }
}

TEST(BinaryCodec, ReadingTheWrongSideOfAResultFails) {
    const Bytes none;
    ByteReader empty(none);
    // Asking a failed result for its value, or a successful result for its failure, is a fatal
    // error that says how the read ended.
    const auto failed = readWord8(empty);
    EXPECT_EQ(fatalText([&] { (void)failed.value(); }),
              "Decoded: no value, the read failed with \"not enough bytes\"");
    const Bytes one{7};
    ByteReader in(one);
    const auto read = readWord8(in);
    EXPECT_EQ(fatalText([&] { (void)read.failure(); }), "Decoded: no failure, the read succeeded");
}

} // namespace
} // namespace tarnwick::common
