#pragma once

#include <cstdint>
#include <string>

namespace tarnwick::common {

// The shortest digits of a positive finite float: the value 0.d1d2...dn x 10^exponent.
// `digits` holds the ASCII digits d1...dn; d1 is never '0'.
struct FloatDigits {
    std::string digits;
    int32_t exponent = 0;
};

// Digits that lie strictly inside the interval between the half-way points to
// the neighbouring floats (both ends excluded, whatever the parity), the
// nearer of two candidates winning and an exact tie rounding up.
// Throws FatalError for zero, a negative value, an infinity or NaN.
FloatDigits floatDigits(float x);

// The full decimal text of x, before map trimming: "0.5", "-2.75", "256.0",
// "1.0e7", "5.0e-2", "NaN", "Infinity", "-0.0".
std::string floatText(float x);

// The text of x in a map file: "0" for either zero, "0." shortened to ".",
// "-0." to "-.", and a trailing ".0" dropped ("256", ".5", "-.25", "5.0e-2").
std::string showNumber(float x);

// Appends the same text to out, so that a writer can build a line without a
// string per number.
void showNumber(std::string& out, float x);

} // namespace tarnwick::common
