#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::common {

// The text between the quotes of a string literal of either language with
// its escapes decoded: \r, \n, \t, \', \" and \\. Any other escape, or a
// backslash that ends the text, gives nothing.
std::optional<std::u32string> decodeEscapes(std::u32string_view body);

} // namespace tarnwick::common
