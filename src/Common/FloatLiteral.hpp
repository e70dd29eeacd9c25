#pragma once

#include <string>
#include <string_view>

namespace tarnwick::common {

// Rewrites the text of a number literal so that a decimal reader accepts it:
// leading "+" signs go, a leading "." or "-." gets its "0" in front, and a
// first point with no digit after it gets a "0" after it ("5." -> "5.0",
// "1.e5" -> "1.0e5"). Nothing else is checked or changed, so unreadable texts
// pass through for the reader to reject. An empty text, or one of "+" signs
// only, throws FatalError.
std::u32string prepareFloat(std::u32string_view text);

// The nearest float (double) to a decimal number text that a C reader takes
// whole (a form checked by the caller), read in the "C" locale whatever the
// process's locale: beyond the range an infinity, below it zero. The text is
// rounded once, straight to the width asked for.
float decimalToFloat(const std::string& text);
double decimalToDouble(const std::string& text);

// Puts a "0" after the first point of the text when that point ends the text
// or is followed by something other than a digit; copies everything else.
// Throws FatalError for an empty text.
std::u32string prepareFloat2(std::u32string_view text);

} // namespace tarnwick::common
