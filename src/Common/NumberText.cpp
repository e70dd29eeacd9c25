#include "Common/NumberText.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

namespace {

constexpr std::array<uint64_t, 20> kPow10 = [] {
    std::array<uint64_t, 20> out{};
    uint64_t p = 1;
    for (uint64_t& v : out) {
        v = p;
        p *= 10;
    }
    return out;
}();

__extension__ using Wide = unsigned __int128;

constexpr std::array<Wide, 46> kWidePow5 = [] {
    std::array<Wide, 46> out{};
    Wide p = 1;
    for (Wide& v : out) {
        v = p;
        p *= 5;
    }
    return out;
}();

// The digits of one float, held without the heap so that text is made
// without allocating. No float needs more than 9 digits; the room beyond
// that is the most an unsigned 64-bit value can have.
struct Digits {
    std::array<char, 20> text;
    int count = 0;
    int32_t exponent = 0;
};

void setDigits(Digits& out, uint64_t value, int32_t lastDigitExponent) {
    char buffer[20];
    int length = 0;
    for (; value != 0; value /= 10) {
        buffer[19 - length++] = static_cast<char>('0' + value % 10);
    }
    std::copy(buffer + 20 - length, buffer + 20, out.text.begin());
    out.count = length;
    out.exponent = lastDigitExponent + length;
}

// Takes the case where x = f * 2^e is exactly D * 10^t, D not a multiple of
// ten, with last digit c. The generator stops at the first decimal place
// where the multiple of that place just below or just above x lies strictly
// inside (x - m-, x + m+). Before D's last place those multiples lie at least
// c * 10^t below x and (10 - c) * 10^t above it, as does the power of ten
// that fixes k; so if m- <= c * 10^t and m+ <= (10 - c) * 10^t, the digits
// run on to D's last place, where x itself is inside and, being exact, is the
// nearer candidate. m+ = 2^(e-1); m- is the same, or half of it at a power
// of two.
bool exactDigits(uint32_t f, int e, bool unequalGaps, Digits& out) {
    const int zeros = std::countr_zero(f);
    const uint32_t odd = f >> zeros;
    const int scale = e + zeros; // x = odd * 2^scale
    if (scale >= 0) {
        if (scale + std::bit_width(odd) > 64) {
            return false; // then e > 40, and m+ > 9 * 10^10 >= (10 - c) * 10^t
        }
        uint64_t d = uint64_t{odd} << scale;
        int t = 0; // at most 10, as 5^t divides odd
        for (; d % 10 == 0; d /= 10) {
            ++t;
        }
        if (e > 1) { // else both half gaps are at most 1/2
            const uint64_t place = kPow10[static_cast<std::size_t>(t)];
            const uint64_t c = d % 10;
            const uint64_t halfAbove = uint64_t{1} << (e - 1);
            const uint64_t halfBelow = unequalGaps ? halfAbove / 2 : halfAbove;
            if (c * place < halfBelow || (10 - c) * place < halfAbove) {
                return false;
            }
        }
        setDigits(out, d, t);
        return true;
    }
    // x = odd * 5^j / 10^j with j fraction bits: D = odd * 5^j ends in 5, so
    // m- <= m+ <= 5 * 10^-j is all it takes. With e = -j - zeros that is
    // 5^(j-1) <= 2^(zeros+1), and 2^(zeros+1) <= 2^24 < 5^11.
    const int j = -scale;
    if (j > 11) {
        return false;
    }
    const uint64_t pow5j = static_cast<uint64_t>(kWidePow5[static_cast<std::size_t>(j)]);
    if (pow5j / 5 > (uint64_t{1} << (zeros + 1))) {
        return false;
    }
    setDigits(out, odd * pow5j, -j);
    return true;
}

// The reference's digit loop, for an unsigned type that holds 11 s.
template <typename U>
void generateDigits(U r, U s, U mPlus, U mMinus, int32_t k, Digits& out) {
    out.exponent = k;
    out.count = 0;
    for (;;) {
        r *= 10;
        const U digit = r / s;
        r -= digit * s;
        mPlus *= 10;
        mMinus *= 10;
        const bool tooLow = r < mMinus;
        const bool tooHigh = r + mPlus > s;
        const bool up = tooHigh && (!tooLow || 2 * r >= s); // an exact half rounds up
        out.text[static_cast<std::size_t>(out.count++)] = static_cast<char>('0' + digit + (up ? 1 : 0));
        if (tooLow || tooHigh) {
            return;
        }
    }
}

// The reference's steps in 128-bit integers. Counting in units of 2^(e-2)
// (x = 4f, half gaps 2 above and 2 or 1 below) and cancelling the powers of
// two that r, s and m share keeps every quantity, 11 s included, below 2^119
// for every float: s stays below 2^115 after the estimate's correction.
void wideDigits(uint32_t f, int e, int lx, bool unequalGaps, Digits& out) {
    int32_t k = lx * 8651 / 28738 + (lx >= 0 ? 1 : 0);
    // r / s = x / 10^k = 4f * 2^twos * 5^-k, each power on the side where it is whole.
    const int twos = e - 2 - k;
    const Wide unit = (k < 0 ? kWidePow5[static_cast<std::size_t>(-k)] : Wide{1}) << (twos > 0 ? twos : 0);
    const Wide r = Wide{f} * 4 * unit;
    const Wide mPlus = 2 * unit;
    const Wide mMinus = unequalGaps ? unit : 2 * unit;
    Wide s = (k > 0 ? kWidePow5[static_cast<std::size_t>(k)] : Wide{1}) << (twos < 0 ? -twos : 0);
    while (r + mPlus > s) {
        s *= 10;
        ++k;
    }
    // Values of everyday size fit in 64 bits, where the steps are much cheaper.
    if (s < (Wide{1} << 60)) {
        generateDigits<uint64_t>(static_cast<uint64_t>(r), static_cast<uint64_t>(s), static_cast<uint64_t>(mPlus),
                                 static_cast<uint64_t>(mMinus), k, out);
        return;
    }
    generateDigits(r, s, mPlus, mMinus, k, out);
}

// x positive and finite.
void digitsOf(float x, Digits& out) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t biased = bits >> 23;
    const uint32_t fraction = bits & 0x7FFFFFu;
    const uint32_t f = biased == 0 ? fraction : (1u << 23) + fraction;
    const int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    const bool unequalGaps = f == (1u << 23) && biased > 1;
    if (exactDigits(f, e, unequalGaps, out)) {
        return;
    }
    const int lx = biased == 0 ? static_cast<int>(std::bit_width(fraction)) - 150 : static_cast<int>(biased) - 127;
    wideDigits(f, e, lx, unequalGaps, out);
}

char* put(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

char* putDecimal(char* out, int32_t value) {
    return std::to_chars(out, out + 11, value).ptr;
}

// The base text of x; at most maxNumberText characters.
char* putFloatText(char* out, float x) {
    if (std::isnan(x)) {
        return put(out, "NaN");
    }
    if (std::signbit(x)) {
        *out++ = '-';
        x = -x;
    }
    if (std::isinf(x)) {
        return put(out, "Infinity");
    }
    if (x == 0.0f) {
        return put(out, "0.0");
    }
    Digits digits;
    digitsOf(x, digits);
    const std::string_view d(digits.text.data(), static_cast<std::size_t>(digits.count));
    const int32_t k = digits.exponent;
    const auto n = static_cast<int32_t>(d.size());
    if (k < 0 || k > 7) {
        *out++ = d[0];
        *out++ = '.';
        out = n == 1 ? put(out, "0") : put(out, d.substr(1));
        *out++ = 'e';
        return putDecimal(out, k - 1);
    }
    if (k == 0) {
        return put(put(out, "0."), d);
    }
    if (n <= k) {
        out = std::fill_n(put(out, d), k - n, '0');
        return put(out, ".0");
    }
    const auto whole = static_cast<std::size_t>(k);
    out = put(out, d.substr(0, whole));
    *out++ = '.';
    return put(out, d.substr(whole));
}

static_assert(std::endian::native == std::endian::little, "digit bytes are stored lowest byte first");

// The eight decimal digits of value (below 10^8), zeros in front, as the
// numbers 0 to 9 in the bytes of the result, the first digit in the lowest
// byte. Each step splits every lane in two with a multiply and shift that
// equal division for the lane's range: by 100 below 10^4, by 10 below 100.
uint64_t eightDigits(uint32_t value) {
    uint64_t y = (value / 10000) | (uint64_t{value % 10000} << 32);
    const uint64_t hundreds = ((y * 10486) >> 20) & 0x0000007F0000007Fu;
    y = hundreds | ((y - hundreds * 100) << 16);
    const uint64_t tens = ((y * 103) >> 10) & 0x000F000F000F000Fu;
    return tens | ((y - tens * 10) << 8);
}

constexpr std::array<uint32_t, 9> kPow10Small = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr std::array<uint32_t, 9> kPow5Small = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};

} // namespace

FloatDigits floatDigits(float x) {
    if (!(x > 0.0f) || std::isinf(x)) {
        throw FatalError("floatDigits: the number must be positive and finite");
    }
    Digits digits;
    digitsOf(x, digits);
    return FloatDigits{std::string(digits.text.data(), static_cast<std::size_t>(digits.count)), digits.exponent};
}

std::string floatText(float x) {
    char text[maxNumberText];
    return std::string(text, putFloatText(text, x));
}

char* detail::writeNumberGeneral(char* out, float x) {
    if (x == 0.0f) {
        *out++ = '0';
        return out;
    }
    char base[maxNumberText];
    const std::string_view s(base, static_cast<std::size_t>(putFloatText(base, x) - base));
    if (s.starts_with("0.")) {
        return put(out, s.substr(1));
    }
    if (s.starts_with("-0.")) {
        *out++ = '-';
        return put(out, s.substr(2));
    }
    if (s.ends_with(".0")) {
        return put(out, s.substr(0, s.size() - 2));
    }
    return put(out, s);
}

// Takes x = ±N / 2^j, N a whole number, 0 <= j <= 8, 0.1 <= |x| < 10^7, whose
// exact decimal value has at most 8 digits: there the text is that value.
// For j = 0 (a whole number below 2^24) the half gaps are at most 1/2, while
// every decimal place that the digit generator passes before the last
// nonzero digit lies at least 1 from x. For j > 0, N odd of w bits, x =
// N * 5^j / 10^j ends in the digit 5 at its last place, so the earlier places
// and the power of ten above x lie at least 5 * 10^-j from x, and the half
// gaps are 2^(w-25-j) at most; they stay within that distance when
// 2^w * 5^(j-1) <= 2^25. Eight digits mean x < 10^(8-j), so 2^(w-1) <= N <
// 2^9 * 5^(8-j), which for each j from 1 to 8 leaves w small enough. So the
// digits run on to the last place of the exact value.
char* detail::writeShortNumber(char* out, float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    // From 0.1f up to below 1.0e7f: the fixed layout, with only normal values.
    if (magnitude < 0x3DCCCCCDu || magnitude >= 0x4B189680u) {
        return nullptr;
    }
    const uint32_t f = (magnitude & 0x7FFFFFu) | (1u << 23);
    const int fractionBits = 150 - static_cast<int>(magnitude >> 23); // 0 to 27
    const int zeros = std::countr_zero(f);
    // Nine places and more mean nine digits and more, as x >= 0.1; the
    // tables below end at eight.
    if (fractionBits - zeros > 8) {
        return nullptr;
    }
    const auto j = static_cast<std::size_t>(fractionBits > zeros ? fractionBits - zeros : 0);
    // The value in units of its last place; the fraction is 0 for j = 0.
    const uint32_t whole = f >> fractionBits;
    const uint32_t fraction = (f & ((1u << fractionBits) - 1)) >> zeros;
    const uint64_t units = uint64_t{whole} * kPow10Small[j] + uint64_t{fraction} * kPow5Small[j];
    if (units >= kPow10Small[8]) {
        return nullptr;
    }
    *out = '-';
    out += bits >> 31;
    // All digits at once, then the point and the fraction's digits stored
    // over the ones after the whole part; for j = 0 both land past the end.
    const uint64_t digits = eightDigits(static_cast<uint32_t>(units));
    const int zeroDigits = std::countr_zero(digits) / 8;
    const int count = 8 - zeroDigits;
    const uint64_t text = (digits >> (8 * zeroDigits)) | 0x3030303030303030u;
    const int wholeCount = count - static_cast<int>(j);
    std::memcpy(out, &text, 8);
    out[wholeCount] = '.';
    const uint64_t fractionText = text >> (8 * (wholeCount & 7));
    std::memcpy(out + wholeCount + 1, &fractionText, 8);
    return out + count + (j != 0 ? 1 : 0);
}

char* writeNumber(char* out, float x) {
    if (x == 0.0f) {
        *out++ = '0';
        return out;
    }
    if (char* end = detail::writeShortNumber(out, x)) {
        return end;
    }
    return detail::writeNumberGeneral(out, x);
}

void showNumber(std::string& out, float x) {
    char text[numberRoom];
    out.append(text, writeNumber(text, x));
}

std::string showNumber(float x) {
    char text[numberRoom];
    return std::string(text, writeNumber(text, x));
}

} // namespace tarnwick::common
