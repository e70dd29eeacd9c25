#include "Common/NumberText.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/FloatDigitsReference.hpp"
#include "Common/NumberTextOracle.hpp"

namespace tarnwick::common {
namespace {

float fromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

std::string hex(uint32_t bits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", bits);
    return buffer;
}

struct NumberCase {
    uint32_t bits;
    const char* digits; // empty where the value has no digits of its own
    int32_t exponent;
    const char* base;
    const char* shown;
};

const NumberCase kNumberCases[] = {
    {0x00000000, "", 0, "0.0", "0"},
    {0x80000000, "", 0, "-0.0", "0"},
    {0x3F000000, "5", 0, "0.5", ".5"},
    {0xBE800000, "25", 0, "-0.25", "-.25"},
    {0x3DCCCCCD, "1", 0, "0.1", ".1"},
    {0xBDCCCCCD, "1", 0, "-0.1", "-.1"},
    {0x3EAAAAAA, "3333333", 0, "0.3333333", ".3333333"},
    {0x3F800000, "1", 1, "1.0", "1"},
    {0xBF800000, "1", 1, "-1.0", "-1"},
    {0x3FC00000, "15", 1, "1.5", "1.5"},
    {0xC0300000, "275", 1, "-2.75", "-2.75"},
    {0x41200000, "1", 2, "10.0", "10"},
    {0x42C80000, "1", 3, "100.0", "100"},
    {0x43800000, "256", 3, "256.0", "256"},
    {0x42C8199A, "10005", 3, "100.05", "100.05"},
    {0x43FFFC00, "51196875", 3, "511.96875", "511.96875"},
    {0x4996B43C, "12345675", 7, "1234567.5", "1234567.5"},
    {0x4B18967F, "9999999", 7, "9999999.0", "9999999"},
    {0x4B189680, "1", 8, "1.0e7", "1.0e7"},
    {0x4B3C614E, "12345678", 8, "1.2345678e7", "1.2345678e7"},
    {0x4B800000, "16777216", 8, "1.6777216e7", "1.6777216e7"},
    {0x4CEE6B28, "125", 9, "1.25e8", "1.25e8"},
    {0x4D85340C, "27934758", 9, "2.7934758e8", "2.7934758e8"},
    {0x3DCCCCCC, "99999994", -1, "9.9999994e-2", "9.9999994e-2"},
    {0x3D800000, "625", -1, "6.25e-2", "6.25e-2"},
    {0x3D4CCCCD, "5", -1, "5.0e-2", "5.0e-2"},
    {0xBD4CCCCD, "5", -1, "-5.0e-2", "-5.0e-2"},
    {0x3A83126F, "1", -2, "1.0e-3", "1.0e-3"},
    {0x00000001, "1", -44, "1.0e-45", "1.0e-45"},
    {0x00800000, "11754944", -37, "1.1754944e-38", "1.1754944e-38"},
    {0x7F7FFFFF, "34028235", 39, "3.4028235e38", "3.4028235e38"},
    {0x7FC00000, "", 0, "NaN", "NaN"},
    {0xFFC00000, "", 0, "NaN", "NaN"},
    {0x7F800000, "", 0, "Infinity", "Infinity"},
    {0xFF800000, "", 0, "-Infinity", "-Infinity"},
    // A half-way point would allow one digit less; the interval ends stay
    // excluded, so these differ from the shortest round-trip text.
    {0x4C0009C8, "33564448", 8, "3.3564448e7", "3.3564448e7"},
    // Exactly half-way between two 8-digit candidates: the larger wins.
    {0x4A1886D5, "24989973", 7, "2498997.3", "2498997.3"},
    // The float nearest to 10^11, and the next one up.
    {0x51BA43B7, "1", 12, "1.0e11", "1.0e11"},
    {0x51BA43B8, "10000001", 12, "1.0000001e11", "1.0000001e11"},
    // Integral values below 10^7 pad their digits with zeros.
    {0x4B189680 - 1, "9999999", 7, "9999999.0", "9999999"},
    {0x49742400, "1", 7, "1000000.0", "1000000"},
    {0xC9742400, "1", 7, "-1000000.0", "-1000000"},
};

TEST(NumberText, ExampleValuesGiveTheirDigitsBaseTextAndMapText) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(hex(c.bits));
        const float x = fromBits(c.bits);
        EXPECT_EQ(floatText(x), c.base);
        EXPECT_EQ(showNumber(x), c.shown);
        if (*c.digits != '\0') {
            const FloatDigits fd = floatDigits(std::fabs(x));
            EXPECT_EQ(fd.digits, c.digits);
            EXPECT_EQ(fd.exponent, c.exponent);
        }
    }
}

TEST(NumberText, AppendingFormAddsTheTextAfterWhatIsThere) {
    std::string line = "(";
    showNumber(line, 0.5f);
    line += ' ';
    showNumber(line, -0.0f);
    line += ' ';
    showNumber(line, 256.0f);
    EXPECT_EQ(line, "(.5 0 256");
}

TEST(NumberText, DigitsRefuseValuesWithoutDigits) {
    for (const uint32_t bits : {0x00000000u, 0x80000000u, 0xBF800000u, 0x7F800000u, 0x7FC00000u}) {
        SCOPED_TRACE(hex(bits));
        try {
            floatDigits(fromBits(bits));
            FAIL() << "no error";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "floatDigits: the number must be positive and finite");
        }
    }
}

// The map text with its trimming undone, as a decimal reader takes it.
std::string readable(const std::string& shown) {
    if (shown.starts_with('.')) {
        return "0" + shown;
    }
    if (shown.starts_with("-.")) {
        return "-0" + shown.substr(1);
    }
    return shown;
}

bool onlyNumberCharacters(const std::string& text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e')) {
            return false;
        }
    }
    return true;
}

// Digits of the shortest round-trip text, from the standard library.
std::string libraryDigits(float x) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    std::string digits;
    for (const char* p = buffer; p != result.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits.push_back(*p);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

TEST(NumberText, EveryFiniteTextReadsBackAsTheSameFloat) {
    std::mt19937 random(20150817u);
    int checked = 0;
    for (int i = 0; i < 300000; ++i) {
        uint32_t bits = random();
        if (i % 4 == 0) {
            bits &= 0x807FFFFFu; // subnormal
        }
        const float x = fromBits(bits);
        if (!std::isfinite(x)) {
            continue;
        }
        const std::string shown = showNumber(x);
        if (x == 0.0f) {
            ASSERT_EQ(shown, "0");
            continue;
        }
        SCOPED_TRACE(hex(bits) + " " + shown);
        ASSERT_NE(shown, "0");
        ASSERT_TRUE(onlyNumberCharacters(shown));
        const float back = std::strtof(readable(shown).c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<uint32_t>(back), bits);

        // Never shorter than the shortest round-trip digits; where the lengths
        // agree the candidate nearer to x is the same one, and on an exact tie
        // (which the library breaks towards even) the larger one.
        const FloatDigits fd = floatDigits(std::fabs(x));
        ASSERT_NE(fd.digits.front(), '0');
        const std::string shortest = libraryDigits(std::fabs(x));
        ASSERT_GE(fd.digits.size(), shortest.size());
        if (fd.digits.size() == shortest.size() && fd.digits != shortest) {
            std::string roundedUp = shortest;
            ++roundedUp.back();
            ASSERT_EQ(fd.digits, roundedUp);
            const std::string halfWay = "0." + shortest + "5e" + std::to_string(fd.exponent);
            ASSERT_EQ(std::strtod(halfWay.c_str(), nullptr), static_cast<double>(std::fabs(x)));
        }
        ++checked;
    }
    EXPECT_GT(checked, 250000);
}

// Bit patterns of positive finite floats, the first few that floatDigits gets
// differently from the reference, with both answers.
std::string referenceMismatches(const std::vector<uint32_t>& patterns) {
    std::string report;
    int mismatches = 0;
    for (const uint32_t bits : patterns) {
        const float x = fromBits(bits);
        const FloatDigits fast = floatDigits(x);
        const FloatDigits reference = detail::floatDigitsReference(x);
        if ((fast.digits != reference.digits || fast.exponent != reference.exponent) && ++mismatches <= 10) {
            report += hex(bits) + ": " + fast.digits + "e" + std::to_string(fast.exponent) + " instead of " +
                      reference.digits + "e" + std::to_string(reference.exponent) + "\n";
        }
    }
    return report;
}

// The float's pattern and its neighbours up to `reach` steps either side,
// kept to positive finite values.
void addAround(std::vector<uint32_t>& patterns, float x, uint32_t reach) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    for (uint32_t b = bits > reach ? bits - reach : 1; b <= bits + reach && b < 0x7F800000u; ++b) {
        patterns.push_back(b);
    }
}

TEST(NumberText, DigitsMatchTheReferenceOnRandomFloats) {
    std::mt19937 random(7036u);
    std::vector<uint32_t> patterns;
    while (patterns.size() < 600000) {
        uint32_t bits = random() & 0x7FFFFFFFu;
        switch (patterns.size() % 3) {
        case 0:
            break; // any magnitude
        case 1:
            bits = (bits & 0x7FFFFFu) | ((114u + random() % 33u) << 23); // 1e-4 to 1e6, as in maps
            break;
        default:
            bits &= 0x7FFFFFu; // subnormal
        }
        if (bits != 0 && bits < 0x7F800000u) {
            patterns.push_back(bits);
        }
    }
    EXPECT_EQ(referenceMismatches(patterns), "");
}

TEST(NumberText, DigitsMatchTheReferenceOnIntegersAndDyadicFractions) {
    std::vector<uint32_t> patterns;
    for (uint32_t n = 1; n <= (1u << 24); n += 97) {
        patterns.push_back(std::bit_cast<uint32_t>(static_cast<float>(n)));
    }
    // k / 2^j for every odd k of up to 24 bits at each end of its width, and a
    // full small grid: the exact-decimal shortcut depends on k's width and j.
    std::mt19937 random(2024u);
    for (int j = 0; j <= 40; ++j) {
        for (int width = 1; width <= 24; ++width) {
            const uint32_t least = (1u << (width - 1)) | 1u;
            const uint32_t most = (1u << width) - 1;
            for (uint32_t k : {least, most, least | (static_cast<uint32_t>(random()) & (most - least))}) {
                patterns.push_back(std::bit_cast<uint32_t>(std::ldexp(static_cast<float>(k), -j)));
            }
        }
        for (uint32_t k = 1; k <= 1024 && j <= 12; ++k) {
            patterns.push_back(std::bit_cast<uint32_t>(std::ldexp(static_cast<float>(k), -j)));
        }
    }
    EXPECT_EQ(referenceMismatches(patterns), "");
}

TEST(NumberText, DigitsMatchTheReferenceAroundPowersAndBoundaries) {
    std::vector<uint32_t> patterns;
    for (int p = -149; p <= 127; ++p) {
        addAround(patterns, std::ldexp(1.0f, p), 3);
    }
    // Powers of ten and their small multiples: where the trailing decimal
    // zeros of an integer stop covering the gap between floats, and where
    // the decimal exponent changes.
    for (int t = -45; t <= 38; ++t) {
        for (int m = 1; m <= 20; ++m) {
            const double value = m * std::pow(10.0, t);
            if (value < std::numeric_limits<float>::max()) {
                addAround(patterns, static_cast<float>(value), 3);
            }
        }
    }
    addAround(patterns, 0.1f, 2000);
    addAround(patterns, 1.0e7f, 2000);
    addAround(patterns, 16777216.0f, 2000); // 2^24: the last float with a unit gap
    addAround(patterns, std::ldexp(1.0f, 63), 100); // integers near 64 bits and beyond
    addAround(patterns, std::ldexp(1.0f, 64), 100);
    addAround(patterns, std::numeric_limits<float>::max(), 100);
    addAround(patterns, std::numeric_limits<float>::min(), 100);
    EXPECT_EQ(referenceMismatches(patterns), "");
}

// ---------------------------------------------------------------------------
// Number text written into a caller's buffer, with the direct path for whole
// numbers and short decimals.

std::string written(char* (*write)(char*, float), float x) {
    char text[numberRoom];
    char* const end = write(text, x);
    return end == nullptr ? "(declined)" : std::string(text, end);
}

std::string shortText(float x) {
    return written(detail::writeShortNumber, x);
}

std::string generalText(float x) {
    return written(detail::writeNumberGeneral, x);
}

std::string writtenText(float x) {
    return written(writeNumber, x);
}

TEST(NumberText, ShortPathWritesWholeNumbersAndShortDecimals) {
    const struct {
        float x;
        const char* shown;
    } cases[] = {
        {1.0f, "1"},
        {-1.0f, "-1"},
        {16.0f, "16"},
        {-12800.0f, "-12800"},
        {9999999.0f, "9999999"},
        {0.5f, ".5"},
        {-0.25f, "-.25"},
        {0.125f, ".125"},
        {-3.75f, "-3.75"},
        {511.96875f, "511.96875"},
        {1234567.5f, "1234567.5"},
        {0.1171875f, ".1171875"}, // 15/128, just above 0.1
        {8388607.5f, "8388607.5"},
        {0.99609375f, ".99609375"}, // 255/256: eight places
        {-0.50390625f, "-.50390625"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shortText(c.x), c.shown);
        EXPECT_EQ(writtenText(c.x), c.shown);
        EXPECT_EQ(showNumber(c.x), c.shown);
    }
}

TEST(NumberText, ShortPathLeavesOtherValuesToTheGeneralOne) {
    const struct {
        uint32_t bits;
        const char* shown;
    } cases[] = {
        {0x00000000, "0"},             // zero has no digits
        {0x80000000, "0"},             // nor has -0
        {0x3DCCCCCD, ".1"},            // 0.1: not a short binary fraction
        {0x3DCCCCCC, "9.9999994e-2"},  // below 0.1: exponent layout
        {0x3D800000, "6.25e-2"},       // 1/16: exponent layout
        {0x4B189680, "1.0e7"},         // 10^7: exponent layout
        {0x4B800000, "1.6777216e7"},   // 2^24
        {0x3EAAAAAB, ".33333334"},     // 1/3: its exact value is longer than its text
        {0x3F800001, "1.0000001"},     // 23 fraction bits
        {0x447A0040, "1000.0039"},     // 1000 + 1/256: the gaps allow fewer places
        {0xC2C7FE00, "-99.99609"},     // -(100 - 1/256)
        {0x3DE40000, ".111328125"},    // 57/512: nine places
        {0x3E120000, ".14257813"},     // 73/512: nine places, fewer allowed
        {0x7FC00000, "NaN"},
        {0xFF800000, "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.bits));
        const float x = fromBits(c.bits);
        EXPECT_EQ(shortText(x), "(declined)");
        EXPECT_EQ(writtenText(x), c.shown);
        EXPECT_EQ(generalText(x), c.shown);
    }
}

// Where the direct path gives a text, the general path gives the same one;
// the first few differences, with both texts. Kept free of allocation, as
// it runs on a hundred million values.
void addShortPathMismatch(std::string& report, int& mismatches, uint32_t bits) {
    const float x = fromBits(bits);
    char fast[numberRoom];
    char general[numberRoom];
    char* const fastEnd = detail::writeShortNumber(fast, x);
    if (fastEnd == nullptr) {
        return;
    }
    char* const generalEnd = detail::writeNumberGeneral(general, x);
    const std::string_view fastText(fast, static_cast<std::size_t>(fastEnd - fast));
    const std::string_view generalText(general, static_cast<std::size_t>(generalEnd - general));
    if (fastText != generalText && ++mismatches <= 10) {
        report += hex(bits) + ": " + std::string(fastText) + " instead of " + std::string(generalText) + "\n";
    }
}

TEST(NumberText, ShortPathMatchesTheGeneralOneOnEveryMultipleOfA1024th) {
    // Every float of either sign that is a multiple of 2^-10 below 2^24, by
    // binade [2^p, 2^(p+1)): below 2^13 only every 2^(13-p)-th pattern is one.
    // The direct path takes only multiples of 2^-8 below 10^7, so this covers
    // every value it takes.
    std::string report;
    int mismatches = 0;
    for (int p = -10; p <= 23; ++p) {
        const uint32_t binade = static_cast<uint32_t>(p + 127) << 23;
        const uint32_t step = p < 13 ? 1u << (13 - p) : 1u;
        for (uint32_t fraction = 0; fraction < (1u << 23); fraction += step) {
            addShortPathMismatch(report, mismatches, binade | fraction);
            addShortPathMismatch(report, mismatches, 0x80000000u | binade | fraction);
        }
    }
    EXPECT_EQ(report, "");
}

TEST(NumberText, ShortPathMatchesTheGeneralOneOnRandomPatterns) {
    std::mt19937 random(90210u);
    std::string report;
    int mismatches = 0;
    for (int i = 0; i < 4000000; ++i) {
        uint32_t bits = random();
        if (i % 2 == 0) {
            bits = (bits & 0x807FFFFFu) | ((123u + random() % 28u) << 23); // 0.0625 to 2^24
        }
        addShortPathMismatch(report, mismatches, bits);
    }
    EXPECT_EQ(report, "");
}

// The text of x written into exactly numberRoom bytes, with guards around.
struct GuardedText {
    std::string text;
    bool guardsIntact;
};

GuardedText guardedWrite(float x) {
    constexpr char guard = '\x7F';
    char buffer[8 + numberRoom + 8];
    std::memset(buffer, guard, sizeof buffer);
    char* const end = writeNumber(buffer + 8, x);
    bool intact = true;
    for (std::size_t i = 0; i < 8; ++i) {
        intact = intact && buffer[i] == guard && buffer[8 + numberRoom + i] == guard;
    }
    return {std::string(buffer + 8, end), intact};
}

TEST(NumberText, WrittenTextMatchesThePlainTextAndStaysInItsRoom) {
    // The plain text is the first writer's, with digits from the reference.
    std::vector<uint32_t> patterns;
    std::mt19937 random(4711u);
    for (int i = 0; i < 150000; ++i) {
        patterns.push_back(random()); // any pattern: NaN, infinities, subnormals
        patterns.push_back((random() & 0x807FFFFFu) | ((110u + random() % 45u) << 23)); // 1e-5 to 1e8
        patterns.push_back(std::bit_cast<uint32_t>(static_cast<float>(static_cast<int32_t>(random() % 65536) - 32768) /
                                                   static_cast<float>(1u << (random() % 12))));
    }
    for (const float centre : {0.1f, 1.0e7f, 16777216.0f, 1.0f, 0.125f}) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            const uint32_t bits = std::bit_cast<uint32_t>(centre);
            for (uint32_t b = bits - 3000; b <= bits + 3000; ++b) {
                patterns.push_back(sign | b);
            }
        }
    }
    std::string report;
    int mismatches = 0;
    for (const uint32_t bits : patterns) {
        const float x = fromBits(bits);
        const GuardedText written = guardedWrite(x);
        const std::string plain = oracle::showNumber(x);
        if ((written.text != plain || !written.guardsIntact || written.text.size() > maxNumberText) &&
            ++mismatches <= 10) {
            report += hex(bits) + ": " + written.text + (written.guardsIntact ? "" : " (past its room)") +
                      " instead of " + plain + "\n";
        }
    }
    EXPECT_EQ(report, "");
}

} // namespace
} // namespace tarnwick::common
