#pragma once

// The level list: the words of `levels.list`, in the order written,
// repetitions included.

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::app {

// Space, tab, line feed, vertical tab, form feed, carriage return, U+00A0,
// and above U+0377 the space separators (U+1680, U+2000 to U+200A, U+202F,
// U+205F, U+3000). U+0085 and the line and paragraph separators are not.
bool isLevelNameSpace(char32_t c);

std::vector<std::u32string> splitLevelNames(std::u32string_view list);

} // namespace tarnwick::app
