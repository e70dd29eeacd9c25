/*
 * Splits the level list into names at runs of space characters.
 */
#include "App/LevelNames.hpp"

namespace tarnwick::app {

bool isLevelNameSpace(char32_t c) {
    // Below U+0378 only the ASCII whitespace and U+00A0 qualify, so those characters skip the
    // higher list.
    if (c <= 0x377) {
        return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0;
    }
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<std::u32string> splitLevelNames(std::u32string_view list) {
    std::vector<std::u32string> names;
    std::size_t i = 0;
    while (i < list.size()) {
        if (isLevelNameSpace(list[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < list.size() && !isLevelNameSpace(list[i])) {
            ++i;
        }
        // Runs of spaces, leading and trailing ones included, yield no empty name: " a  b " gives
        // "a" and "b".
        names.emplace_back(list.substr(start, i - start));
    }
    return names;
}

} // namespace tarnwick::app
