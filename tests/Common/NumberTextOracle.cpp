/*
 * Builds the map text of a float in two stages. A fixed form is written first: "NaN", a signed
 * "Infinity", "0.0", plain decimals for decimal exponents 0 to 7, and otherwise d.ddd followed by
 * e(k−1), with digits from the reference generator. The text is then trimmed: a lone zero before
 * the point is dropped, a trailing ".0" is removed, and zero of either sign becomes "0".
 */
#include "Common/NumberTextOracle.hpp"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "Common/FloatDigitsReference.hpp"

namespace tarnwick::common::oracle {

namespace {

// Digits are collected least significant first and copied out in reverse. Twelve bytes hold the
// ten digits of any int32 magnitude.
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

// NaN is tested before the sign, so every NaN prints as "NaN" with no minus.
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
    const FloatDigits fd = detail::floatDigitsReference(x);
    const std::string& d = fd.digits;
    const int32_t k = fd.exponent;
    const int32_t n = static_cast<int32_t>(d.size());
    // With digits d and exponent k (value 0.d × 10^k), the exponent layout puts one digit before
    // the point and writes k−1. For example, "625" with k = −1 gives "6.25e-2", and a single digit
    // gets ".0", as in "1.0e7" for k = 8.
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
        // When the digits fit left of the point, zeros pad them to k places, so "1" with k = 3
        // gives "100.0". Otherwise the point goes after k digits, so "15" with k = 1 gives "1.5".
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

} // namespace

std::string showNumber(float x) {
    std::string out;
    // Both zeros are caught here, so appendFloatText's "0.0" and "-0.0" never reach the trimming.
    if (x == 0.0f) {
        out.push_back('0');
        return out;
    }
    std::string s;
    appendFloatText(s, x);
    const std::string_view text = s;
    // "0.5" becomes ".5", "-0.25" becomes "-.25" and "256.0" becomes "256"; "1.0e7" is kept
    // because its ".0" is not at the end.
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
    return out;
}

} // namespace tarnwick::common::oracle
