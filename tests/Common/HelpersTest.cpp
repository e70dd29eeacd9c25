/*
 * Unit tests for the helper functions: floating and integral modulo, counting up to a limit,
 * cutting bytes into pieces, filling gaps between keys, iterating to a fixed point, padding
 * renderers and dropping a leading plus. Most tests run a table of cases, each under SCOPED_TRACE
 * so a failure names its input. Fatal paths are checked through expectFatal against the exact
 * message. Slot and its EnumInfo give fillKeyGaps a four-tag enumeration to drive enumFromTo and
 * pred.
 */
#include "Common/Helpers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <limits>
#include <ranges>
#include <string_view>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Parsing/Base/Enumeration.hpp"

namespace tarnwick::common {

// A four-tag enumeration used only to drive fillKeyGaps through enumFromTo and pred.
enum class Slot { A, B, C, D };

} // namespace tarnwick::common

// The type name given here is the one that appears in pred's error text, which the fillKeyGaps
// test checks.
template <>
struct tarnwick::parsing::base::EnumInfo<tarnwick::common::Slot> {
    static constexpr std::string_view typeName = "Slot";
    static constexpr std::array<std::string_view, 4> names = {"A", "B", "C", "D"};
};

namespace tarnwick::common {
namespace {

// Results are compared as bit patterns, so −0 and +0 and the exact rounding are told apart, which
// float == would not do.
uint32_t bitsOf(float x) {
    return std::bit_cast<uint32_t>(x);
}

// %a prints both operands exactly, in hexadecimal floating form, for the failure trace.
std::string describe(float x, float y) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%a, %a)", static_cast<double>(x), static_cast<double>(y));
    return buffer;
}

// Passes only when run throws FatalError with exactly this message. Returning normally fails the
// test, and any other exception escapes it.
template <class F>
void expectFatal(F&& run, const char* message) {
    try {
        run();
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), message);
    }
}

// ---- modFrac

TEST(ModFrac, ReducesIntoTheDivisorsRangeWithEveryStepRoundedTo32Bits) {
    struct Case {
        float x;
        float y;
        uint32_t result;
    };
    // Expected results are bit patterns, with the value in the trailing comment. The result
    // follows the divisor's sign: −5.5 mod 2 is 0.5 and 5 mod −3 is −1. Rounding to 32 bits can
    // reach the divisor itself, as in −1e-10 mod 360 giving 360.
    const Case cases[] = {
        {370.0f, 360.0f, 0x41200000},         // 10
        {-90.0f, 360.0f, 0x43870000},         // 270
        {720.0f, 360.0f, 0x00000000},         // 0
        {-360.0f, 360.0f, 0x00000000},        // 0
        {5.5f, 2.0f, 0x3FC00000},             // 1.5
        {-5.5f, 2.0f, 0x3F000000},            // 0.5
        {5.0f, -3.0f, 0xBF800000},            // -1
        {-5.0f, -3.0f, 0xC0000000},           // -2
        {-0.0f, 360.0f, 0x80000000},          // -0 keeps its sign
        {0.0f, 360.0f, 0x00000000},           // +0
        {-1e-10f, 360.0f, 0x43B40000},        // rounds up to 360 itself
        {0.9f, 0.1f, 0xB3800000},             // -2^-24, just below zero
        {1e10f, 360.0f, 0x00000000},          // the quotient has no fraction left
        {836463099904.0f, 360.0f, 0xC7800000}, // -65536
        {1e38f, 1e-38f, 0xFF800000},          // the quotient overflows to infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.x, c.y));
        EXPECT_EQ(bitsOf(modFrac(c.x, c.y)), c.result);
    }
}

// A zero or infinite divisor, or a NaN or infinite dividend, gives NaN; even 5 mod infinity is NaN
// here.
TEST(ModFrac, DegenerateInputsGiveNaN) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x;
        float y;
    };
    const Case cases[] = {
        {5.0f, 0.0f}, {0.0f, 0.0f},  {-5.0f, -0.0f}, {nan, 360.0f}, {5.0f, nan},
        {inf, 360.0f}, {-inf, 360.0f}, {5.0f, inf},  {-5.0f, -inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.x, c.y));
        EXPECT_TRUE(std::isnan(modFrac(c.x, c.y)));
    }
}

// ---- modIntegral

TEST(ModIntegral, TakesTheSignOfTheDivisor) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t result;
    };
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The result takes the divisor's sign: −7 mod 3 is 2 and 7 mod −3 is −2. kMin mod −1 is 0,
    // with no overflow.
    const Case cases[] = {
        {7, 3, 1},   {-7, 3, 2},   {7, -3, -2},  {-7, -3, -1}, {6, 3, 0},
        {-6, 3, 0},  {0, -5, 0},   {kMin, -1, 0}, {kMin, 3, 1}, {kMin, kMin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " mod " + std::to_string(c.y));
        EXPECT_EQ(modIntegral(c.x, c.y), c.result);
    }
    // Wider and unsigned types follow the same rule: −1 mod 2^40 is 2^40 − 1.
    EXPECT_EQ(modIntegral(int64_t{-1}, int64_t{1} << 40), (int64_t{1} << 40) - 1);
    EXPECT_EQ(modIntegral(7u, 3u), 1u);
}

TEST(ModIntegral, ZeroDivisorIsFatal) {
    expectFatal([] { modIntegral(5, 0); }, "modIntegral: divide by zero");
}

// ---- lengthUpTo

TEST(LengthUpTo, CountsNoFurtherThanTheLimit) {
    struct Case {
        int32_t n;
        std::vector<int> list;
        int32_t result;
    };
    // The count is at most n and at most the length; a negative n counts the whole list, so −1 of
    // 3 gives 3.
    const Case cases[] = {
        {1, {}, 0}, {1, {1}, 1}, {1, {1, 2, 3}, 1}, {0, {1}, 0}, {-1, {1, 2, 3}, 3}, {5, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.list.size()));
        EXPECT_EQ(lengthUpTo(c.n, c.list), c.result);
    }
}

// An endless list of zeros (clang 14 cannot use the library's iota_view).
struct EndlessZeros {
    // Provides only what an input iterator needs. Paired with unreachable_sentinel, the end is
    // never reached, so lengthUpTo must stop on its own count.
    struct Iterator {
        using difference_type = std::ptrdiff_t;
        using value_type = int;
        int operator*() const { return 0; }
        Iterator& operator++() { return *this; }
        Iterator operator++(int) { return *this; }
    };
    Iterator begin() const { return {}; }
    std::unreachable_sentinel_t end() const { return {}; }
};

TEST(LengthUpTo, StopsOnAnEndlessList) {
    EXPECT_EQ(lengthUpTo(3, EndlessZeros{}), 3);
}

// ---- chunkBytes

TEST(ChunkBytes, EveryPieceButTheLastIsFull) {
    // Empty text gives no pieces at all rather than one empty piece, and an embedded NUL counts as
    // an ordinary byte.
    EXPECT_EQ(chunkBytes(3, "abcdefg"), (std::vector<std::string>{"abc", "def", "g"}));
    EXPECT_EQ(chunkBytes(3, "abcdef"), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(chunkBytes(10, "ab"), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(chunkBytes(1, std::string_view("a\0b", 3)), (std::vector<std::string>{"a", std::string(1, '\0'), "b"}));
    EXPECT_TRUE(chunkBytes(3, "").empty());
}

TEST(ChunkBytes, SizeBelowOneIsFatal) {
    // The message carries the rejected size, and the check applies even to empty text.
    expectFatal([] { chunkBytes(0, "abc"); }, "chunkBytes: the chunk size must be at least 1, not 0");
    expectFatal([] { chunkBytes(-2, "abc"); }, "chunkBytes: the chunk size must be at least 1, not -2");
    expectFatal([] { chunkBytes(0, ""); }, "chunkBytes: the chunk size must be at least 1, not 0");
}

// ---- fillKeyGaps

std::vector<int> intRange(int lo, int hi) {
    // Inclusive range lo..hi, the range function fillKeyGaps calls between two kept keys; intPred
    // is the matching predecessor.
    std::vector<int> keys;
    for (int k = lo; k <= hi; ++k) {
        keys.push_back(k);
    }
    return keys;
}

int intPred(int k) {
    return k - 1;
}

TEST(FillKeyGaps, FillsGapsDropsOutOfOrderPairsAndKeepsTheLast) {
    using Pairs = std::vector<std::pair<int, char>>;
    struct Case {
        const char* name;
        Pairs pairs;
        Pairs result;
    };
    // Each pair is weighed against the one after it. A larger next key keeps the pair and fills
    // the keys in between, while an equal or smaller next key drops it. So in the last case 1a is
    // filled toward 3 before 3b is dropped, leaving a filler for 2 beside 2c.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one pair", {{7, 'a'}}, {{7, 'a'}}},
        {"gaps", {{1, 'a'}, {4, 'b'}, {5, 'c'}}, {{1, 'a'}, {2, '0'}, {3, '0'}, {4, 'b'}, {5, 'c'}}},
        {"equal key", {{2, 'a'}, {2, 'b'}}, {{2, 'b'}}},
        {"smaller key", {{5, 'a'}, {3, 'b'}}, {{3, 'b'}}},
        {"smaller key inside", {{1, 'a'}, {3, 'b'}, {2, 'c'}, {4, 'd'}},
         {{1, 'a'}, {2, '0'}, {2, 'c'}, {3, '0'}, {4, 'd'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillKeyGaps(intRange, intPred, '0', c.pairs), c.result);
    }
}

TEST(FillKeyGaps, WorksOverAnEnumerationAndItsPredecessor) {
    using parsing::base::enumFromTo;
    using parsing::base::pred;
    const auto range = [](Slot lo, Slot hi) { return enumFromTo(lo, hi); };
    const auto previous = [](Slot s) { return pred(s); };
    const std::vector<std::pair<Slot, int>> pairs = {{Slot::A, 1}, {Slot::D, 4}};
    const std::vector<std::pair<Slot, int>> filled = {{Slot::A, 1}, {Slot::B, 0}, {Slot::C, 0}, {Slot::D, 4}};
    EXPECT_EQ(fillKeyGaps(range, previous, 0, pairs), filled);

    // A pair followed by the first key asks for the key before it.
    const std::vector<std::pair<Slot, int>> backwards = {{Slot::C, 1}, {Slot::A, 2}};
    // The fatal text comes from pred, with the type name taken from Slot's EnumInfo.
    expectFatal([&] { fillKeyGaps(range, previous, 0, backwards); },
                "pred{Slot}: tried to take `pred' of first tag in enumeration");
}

// ---- untilFixed

TEST(UntilFixed, StopsAtTheFirstValueThatIsItsOwnImage) {
    const auto same = [](int a, int b) { return a == b; };
    const auto halve = [](int v) { return v / 2; };
    // 100 halves down through 50, 25 and so on to 0, which is its own image; a start that is
    // already fixed comes back at once.
    EXPECT_EQ(untilFixed(same, halve, 100), 0);
    EXPECT_EQ(untilFixed(same, halve, 0), 0);

    // The given equality decides, and the value returned is x, not f(x).
    const auto sameTens = [](int a, int b) { return a / 10 == b / 10; };
    const auto step = [](int v) { return v + 3; };
    // 8 → 11 changes the tens digit, while 11 → 14 does not, so 11 is returned.
    EXPECT_EQ(untilFixed(sameTens, step, 8), 11);

    int calls = 0;
    const auto counted = [&calls](int v) {
        ++calls;
        return v < 3 ? v + 1 : v;
    };
    EXPECT_EQ(untilFixed(same, counted, 0), 3);
    // The steps are 0→1→2→3→3: four calls, the last confirming 3 is fixed, with no extra call
    // beyond that.
    EXPECT_EQ(calls, 4);
}

// ---- padLeft, padRight

TEST(Pad, PadsToTheWidthInFrontOfTheFollowingText) {
    // padLeft returns a renderer that puts the padded text in front of whatever it is given later.
    // Text already at or beyond the width, or a negative width, is left unpadded.
    EXPECT_EQ(toUtf8(padLeft(U'0', 3, U"7")(U"|")), "007|");
    EXPECT_EQ(toUtf8(padLeft(U'0', 3, U"1234")(U"|")), "1234|");
    EXPECT_EQ(toUtf8(padLeft(U'0', 3, U"123")(U"")), "123");
    EXPECT_EQ(toUtf8(padLeft(U'0', -2, U"7")(U"")), "7");
    EXPECT_EQ(toUtf8(padLeft(U'0', 2, U"")(U"x")), "00x");
    EXPECT_EQ(toUtf8(padRight(U' ', 4, U"ab")(U"|")), "ab  |");
    EXPECT_EQ(toUtf8(padRight(U' ', 1, U"ab")(U"|")), "ab|");
    EXPECT_EQ(toUtf8(padRight(U' ', 0, U"ab")(U"|")), "ab|");
    // Widths count code points, not bytes.
    EXPECT_EQ(toUtf8(padLeft(U'*', 3, U"\u00E9")(U"")), "**\u00E9");
    // The narrow char form behaves the same.
    EXPECT_EQ(padLeft('0', 4, "42")(""), "0042");
}

TEST(Pad, RenderersNestInOrder) {
    const auto left = padLeft(U'0', 2, U"5");
    const auto right = padRight(U'.', 3, U"a");
    // right turns "!" into "a..!", and left then puts "05" in front of it.
    EXPECT_EQ(toUtf8(left(right(U"!"))), "05a..!");
}

// ---- dropLeadingPlus

TEST(DropLeadingPlus, DropsOnePlusOnly) {
    struct Case {
        const char32_t* text;
        const char* result;
    };
    // Only the first plus goes: "++5" keeps "+5", and a plus anywhere else stays.
    const Case cases[] = {{U"", ""}, {U"+", ""}, {U"+5", "5"}, {U"++5", "+5"}, {U"-5", "-5"}, {U"5+", "5+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(toUtf8(dropLeadingPlus(c.text)), c.result);
    }
}

} // namespace
} // namespace tarnwick::common
