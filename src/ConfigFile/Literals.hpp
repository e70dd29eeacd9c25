#pragma once

// Values of configuration literals, read from the token text as written.
// Integers wrap; floats round once, to the nearest value of their width.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick::configfile {

// An optional "+" or "-", then decimal digits; or "0x"/"0X" and hexadecimal
// digits without a sign. The value wraps modulo 2^32 or 2^64.
// Not called by the run (these two): ConfigFile's code-point forms, exercised by tests/ConfigFile/LiteralsTest.cpp.
int32_t readInt(std::u32string_view literal);
int64_t readLong(std::u32string_view literal);

// A float literal or an integer literal (hexadecimal included), as the
// nearest single or double precision value; beyond the range it is an
// infinity or zero, and "-0" is negative zero.
float readFloat(std::u32string_view literal);
double readDouble(std::u32string_view literal);

// The value of a string literal: the quoted form with its escapes decoded,
// or the delimited form's body verbatim.
std::u32string readString(std::u32string_view literal);

// The same for a literal given as its UTF-8 bytes, as a parsed file holds it.
int32_t readInt(std::string_view literal);
int64_t readLong(std::string_view literal);
float readFloat(std::string_view literal);
double readDouble(std::string_view literal);
std::u32string readString(std::string_view literal);

} // namespace tarnwick::configfile
