#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// UTF-8 bytes of a code-point string. A surrogate code point cannot be
// encoded and becomes U+FFFD, as everywhere text leaves the program.
std::string toUtf8(std::u32string_view text);

// Appends the UTF-8 bytes of one code point (a surrogate becomes U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

// Code points of a text known to be ASCII or valid UTF-8 (program literals
// and test fixtures); malformed input is a programming error and throws.
std::u32string fromUtf8(std::string_view bytes);

} // namespace tarnwick
