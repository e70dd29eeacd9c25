/*
 * Checks that the config number readers wrap integers modulo 2^32 or 2^64 at any length, and round
 * floats and doubles once to the nearest value with ties to even. It also checks that minus zero
 * keeps its sign and that texts outside the literal forms are refused with a message naming the
 * reader and the text. Finally it checks that readString decodes escapes in quoted strings and
 * keeps the body of delimited ones as written.
 */
#include "ConfigFile/Literals.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "TestSupport.hpp"

namespace tarnwick::configfile {
namespace {

// Each row names the shortcut that would get it wrong: std::stoi/stol
// (throws on overflow, stops at "x"), std::from_chars (no "+", no "0x",
// leaves the value alone on overflow) or strtod followed by a cast to float
// (rounds twice).
TEST(ConfigLiterals, IntegersWrapWhateverTheirLength) {
    struct Case {
        const char32_t* text;
        int32_t want;
    };
    // Each result is the text's value modulo 2^32, read as two's complement. For example,
    // 4294967297 = 2^32 + 1 gives 1, and -2147483649 = -(2^31 + 1) gives 2^31 - 1.
    const Case cases[] = {
        {U"0", 0},
        {U"-0", 0},
        {U"+5", 5},                                 // from_chars: refuses "+"
        {U"-5", -5},
        {U"0x7FFFFFFF", 2147483647},                // from_chars and stoi: stop at "x"
        {U"0x80000000", INT32_MIN},
        {U"0xffffffff", -1},
        {U"0X1f", 31},
        {U"2147483648", INT32_MIN},                 // stoi: out of range
        {U"-2147483649", 2147483647},
        {U"4294967297", 1},                         // from_chars: leaves the value alone
        {U"99999999999999999999999", -159383553},   // far beyond 64 bits
        {U"0x100000000000000000000000000000005", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(readInt(c.text), c.want);
    }
}

// The same wrapping over 64 bits: 18446744073709551615 = 2^64 - 1 gives -1, and so does the 65-bit
// 0x1FFFFFFFFFFFFFFFF = 2^65 - 1.
TEST(ConfigLiterals, LongsWrapModuloTwoToTheSixtyFour) {
    struct Case {
        const char32_t* text;
        int64_t want;
    };
    const Case cases[] = {
        {U"+9223372036854775807", INT64_MAX},
        {U"0x8000000000000000", INT64_MIN},         // stol: stops at "x"
        {U"18446744073709551615", -1},              // stol: out of range
        {U"-9223372036854775809", INT64_MAX},
        {U"0x1FFFFFFFFFFFFFFFF", -1},
        {U"4294967297", 4294967297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(readLong(c.text), c.want);
    }
}

TEST(ConfigLiterals, FloatsRoundOnceToTheNearestSinglePrecisionValue) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char32_t* text;
        float want;
    };
    // 0x1000001 is 2^24 + 1, halfway between the floats 2^24 and 2^24 + 2, and the tie goes to the
    // even one, 2^24. 16777219 lies halfway between 16777218 and 16777220 and goes to 16777220,
    // whose last significand bit is 0. The long 1.00000005... text lies just above 1 + 2^-24, the
    // midpoint between 1 and the next float, so it rounds up. A double read would land on the
    // midpoint itself, and the cast would then tie down to 1.0.
    const Case cases[] = {
        {U"1.", 1.0f},
        {U".5", 0.5f},
        {U"+.5", 0.5f},
        {U"-.5e1", -5.0f},
        {U"1.e2", 100.0f},
        {U"1e+2", 100.0f},
        {U"+1.5", 1.5f},
        {U"7", 7.0f},
        {U"0x10", 16.0f},                           // from_chars: reads "0" and stops
        {U"0x1000001", 16777216.0f},                // halfway: ties to even
        {U"16777219", 16777220.0f},
        {U"0.1", 0.1f},
        {U"1.00000005960464477539062501", 1.00000012f}, // strtod then cast: 1.0
        {U"1e39", inf},                             // from_chars: leaves the value alone
        {U"-1e39", -inf},
        {U"1e-50", 0.0f},
        {U"1e-45", std::bit_cast<float>(uint32_t{1})},
        {U"1e-99999999999", 0.0f},
        {U"0e99999999999", 0.0f},
        {U"1e99999999999", inf},
        {U"0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        // Compared as bits, so a wrong sign of zero or a value one unit off fails.
        EXPECT_EQ(std::bit_cast<uint32_t>(readFloat(c.text)), std::bit_cast<uint32_t>(c.want));
    }
}

// Only a leading minus sets the sign: -0 and -0.0e5 are negative zero, while 0 and +0 are positive
// zero.
TEST(ConfigLiterals, MinusZeroIsNegativeZero) {
    EXPECT_TRUE(std::signbit(readFloat(U"-0")));
    EXPECT_TRUE(std::signbit(readFloat(U"-0.0e5")));
    EXPECT_TRUE(std::signbit(readDouble(U"-0")));
    EXPECT_FALSE(std::signbit(readFloat(U"0")));
    EXPECT_FALSE(std::signbit(readFloat(U"+0")));
}

TEST(ConfigLiterals, DoublesRoundToTheNearestDoublePrecisionValue) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char32_t* text;
        double want;
    };
    // 0x20000000000001 is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2, and the tie to
    // even gives 2^53.
    const Case cases[] = {
        {U"1e39", 1e39},
        {U"1e309", inf},
        {U"-1e309", -inf},
        {U"0.1", 0.1},
        {U"-.5e1", -5.0},
        {U"0x20000000000001", 9007199254740992.0},
        {U"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(std::bit_cast<uint64_t>(readDouble(c.text)), std::bit_cast<uint64_t>(c.want));
    }
}

TEST(ConfigLiterals, TextsOutsideTheLiteralFormsAreRefused) {
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    // A hex literal takes no sign, fraction or exponent. inf, nan, leading blanks and a bare e are
    // not literal forms either. The message quotes the text as given.
    const Case cases[] = {
        {[] { readInt(U""); }, "readInt: not a number literal \"\""},
        {[] { readInt(U"-0x10"); }, "readInt: not a number literal \"-0x10\""},
        {[] { readInt(U"12a"); }, "readInt: not a number literal \"12a\""},
        {[] { readLong(U"1.5"); }, "readLong: not a number literal \"1.5\""},
        {[] { readFloat(U"inf"); }, "readFloat: not a number literal \"inf\""},
        {[] { readFloat(U"nan"); }, "readFloat: not a number literal \"nan\""},
        {[] { readFloat(U"0x1p3"); }, "readFloat: not a number literal \"0x1p3\""},
        {[] { readFloat(U" 1"); }, "readFloat: not a number literal \" 1\""},
        {[] { readDouble(U"1e"); }, "readDouble: not a number literal \"1e\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(fatalText(c.run), c.message);
    }
}

TEST(ConfigLiterals, StringsDecodeEscapesOrKeepTheDelimitedBody) {
    struct Case {
        const char32_t* literal;
        std::u32string want;
    };
    // Quoted strings decode \t, \r, \n, \\, \" and \' and keep raw line breaks and non-ASCII
    // characters as they are. A literal starting with \" is delimited: the next character opens
    // the body and its match closes it, ( with ) and any other character with itself. Nothing
    // inside a delimited body is decoded, so a quote there stays.
    const Case cases[] = {
        {U"\"a\\tb\"", U"a\tb"},
        {U"\"\\\\\\\"\"", U"\\\""},
        {U"\"\\r\\n\\'\"", U"\r\n'"},
        {U"\"\"", U""},
        {U"\"a\r\n\u00E4\u20AC\"", U"a\r\n\u00E4\u20AC"},
        {U"\\\"(dir\\new\\t)\"", U"dir\\new\\t"},
        {U"\\\"xabcx\"", U"abc"},
        {U"\\\"()\"", U""},
        {U"\\\"(a\"b)\"", U"a\"b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.literal));
        EXPECT_EQ(readString(c.literal), c.want);
    }
}

} // namespace
} // namespace tarnwick::configfile
