#pragma once

#include <cstddef>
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
// Not called by the run: one of Common's operations, exercised by tests/Common/NumberTextTest.cpp.
FloatDigits floatDigits(float x);

// The longest text of one number, base text or map text: a sign, nine
// digits, a point, "e-" and two digits of exponent.
inline constexpr std::size_t maxNumberText = 15;

// The room that writing a number needs: the text, and bytes past its end
// that the writing may overwrite, as it stores digits eight at a time.
inline constexpr std::size_t numberRoom = 24;

namespace detail {

// The map text of x as showNumber makes it for any value: the base text,
// then the trimming rules. out has room for numberRoom bytes.
char* writeNumberGeneral(char* out, float x);

// The map text of a whole number or a short decimal (0.5, -3.75, 1234567.5)
// of at most eight digits and eight places, from the fixed layout (so a
// multiple of 2^-8 below 10^7), written straight from the float's bits at out,
// which has room for numberRoom bytes; nullptr for any other value. The
// text is the same as writeNumberGeneral's.
char* writeShortNumber(char* out, float x);

} // namespace detail

// The full decimal text of x, before map trimming: "0.5", "-2.75", "256.0",
// "1.0e7", "5.0e-2", "NaN", "Infinity", "-0.0".
std::string floatText(float x);

// The text of x in a map file: "0" for either zero, "0." shortened to ".",
// "-0." to "-.", and a trailing ".0" dropped ("256", ".5", "-.25", "5.0e-2").
std::string showNumber(float x);

// Appends the same text to out, so that a writer can build a line without a
// string per number.
// Not called by the run: one of Common's operations, exercised by tests/Common/NumberTextTest.cpp.
void showNumber(std::string& out, float x);

// Writes the same text at out, which has room for numberRoom bytes, and
// returns its end; for writers that fill a buffer of their own.
char* writeNumber(char* out, float x);

} // namespace tarnwick::common
