#include "Common/NumberText.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

namespace {

void appendDecimal(std::string& out, int32_t value) {
    if (value < 0) {
        out.push_back('-');
    }
    // Widened so that the most negative value has a magnitude.
    int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    char buffer[12];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (length > 0) {
        out.push_back(buffer[--length]);
    }
}

void appendFloatText(std::string& out, float x) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::signbit(x)) {
        out.push_back('-');
        x = -x;
    }
    if (std::isinf(x)) {
        out += "Infinity";
        return;
    }
    if (x == 0.0f) {
        out += "0.0";
        return;
    }
    const FloatDigits fd = floatDigits(x);
    const std::string& d = fd.digits;
    const int32_t k = fd.exponent;
    const int32_t n = static_cast<int32_t>(d.size());
    if (k < 0 || k > 7) {
        out.push_back(d[0]);
        out.push_back('.');
        if (n == 1) {
            out.push_back('0');
        } else {
            out.append(d, 1);
        }
        out.push_back('e');
        appendDecimal(out, k - 1);
    } else if (k == 0) {
        out += "0.";
        out += d;
    } else {
        if (n <= k) {
            out += d;
            out.append(static_cast<std::size_t>(k - n), '0');
            out += ".0";
        } else {
            out.append(d, 0, static_cast<std::size_t>(k));
            out.push_back('.');
            out.append(d, static_cast<std::size_t>(k));
        }
    }
}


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

void setDigits(FloatDigits& out, uint64_t value, int32_t lastDigitExponent) {
    char buffer[20];
    int length = 0;
    for (; value != 0; value /= 10) {
        buffer[19 - length++] = static_cast<char>('0' + value % 10);
    }
    out.digits.assign(buffer + 20 - length, buffer + 20);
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
bool exactDigits(uint32_t f, int e, bool unequalGaps, FloatDigits& out) {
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
FloatDigits generateDigits(U r, U s, U mPlus, U mMinus, int32_t k) {
    FloatDigits out;
    out.exponent = k;
    for (;;) {
        r *= 10;
        const U digit = r / s;
        r -= digit * s;
        mPlus *= 10;
        mMinus *= 10;
        const bool tooLow = r < mMinus;
        const bool tooHigh = r + mPlus > s;
        const bool up = tooHigh && (!tooLow || 2 * r >= s); // an exact half rounds up
        out.digits.push_back(static_cast<char>('0' + digit + (up ? 1 : 0)));
        if (tooLow || tooHigh) {
            return out;
        }
    }
}

// The reference's steps in 128-bit integers. Counting in units of 2^(e-2)
// (x = 4f, half gaps 2 above and 2 or 1 below) and cancelling the powers of
// two that r, s and m share keeps every quantity, 11 s included, below 2^119
// for every float: s stays below 2^115 after the estimate's correction.
FloatDigits wideDigits(uint32_t f, int e, int lx, bool unequalGaps) {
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
        return generateDigits<uint64_t>(static_cast<uint64_t>(r), static_cast<uint64_t>(s),
                                        static_cast<uint64_t>(mPlus), static_cast<uint64_t>(mMinus), k);
    }
    return generateDigits(r, s, mPlus, mMinus, k);
}

} // namespace

FloatDigits floatDigits(float x) {
    if (!(x > 0.0f) || std::isinf(x)) {
        throw FatalError("floatDigits: the number must be positive and finite");
    }
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t biased = bits >> 23;
    const uint32_t fraction = bits & 0x7FFFFFu;
    const uint32_t f = biased == 0 ? fraction : (1u << 23) + fraction;
    const int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    const bool unequalGaps = f == (1u << 23) && biased > 1;
    FloatDigits out;
    if (exactDigits(f, e, unequalGaps, out)) {
        return out;
    }
    const int lx = biased == 0 ? static_cast<int>(std::bit_width(fraction)) - 150 : static_cast<int>(biased) - 127;
    return wideDigits(f, e, lx, unequalGaps);
}

std::string floatText(float x) {
    std::string out;
    appendFloatText(out, x);
    return out;
}

void showNumber(std::string& out, float x) {
    if (x == 0.0f) {
        out.push_back('0');
        return;
    }
    std::string s;
    appendFloatText(s, x);
    const std::string_view text = s;
    if (text.starts_with("0.")) {
        out.append(text.substr(1));
    } else if (text.starts_with("-0.")) {
        out.push_back('-');
        out.append(text.substr(2));
    } else if (text.ends_with(".0")) {
        out.append(text.substr(0, text.size() - 2));
    } else {
        out.append(text);
    }
}

std::string showNumber(float x) {
    std::string out;
    showNumber(out, x);
    return out;
}

} // namespace tarnwick::common
