#pragma once

// The token record in its two variants: a Token carries the skipped tokens
// met before it (its prefix), a SimpleToken does not.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/DefinitionsTest.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Parsing/Base/Selectors.hpp"

namespace tarnwick::parsing::base {

using Text = std::u32string;
using TextView = std::u32string_view;

// With `prefix` set it is a Token; without, a SimpleToken.
template <class T>
struct Token {
    std::optional<std::vector<Token>> prefix;
    T tokType;
    Text tokImage;
    int32_t tokLine;
    int32_t tokColumn;
    int32_t tokIndex;

    bool isSimpleToken() const { return !prefix.has_value(); }

    const std::vector<Token>& tokPrefix() const {
        if (!prefix) {
            tokPrefixSelectorError();
        }
        return *prefix;
    }
};

template <class T>
Token<T> makeToken(std::vector<Token<T>> prefix, T type, Text image, int32_t line, int32_t column, int32_t index) {
    return Token<T>{std::move(prefix), type, std::move(image), line, column, index};
}

template <class T>
Token<T> makeSimpleToken(T type, Text image, int32_t line, int32_t column, int32_t index) {
    return Token<T>{std::nullopt, type, std::move(image), line, column, index};
}

// Every field takes part, the variant included: a Token with an empty prefix
// never equals a SimpleToken.
template <class T>
bool operator==(const Token<T>& a, const Token<T>& b) {
    return a.prefix == b.prefix && a.tokType == b.tokType && a.tokImage == b.tokImage && a.tokLine == b.tokLine &&
           a.tokColumn == b.tokColumn && a.tokIndex == b.tokIndex;
}

template <class T>
bool operator!=(const Token<T>& a, const Token<T>& b) {
    return !(a == b);
}

// A token's line and column, for code that serves this record and the parsed
// text's token views alike. Called by nothing, run or test: the walks and
// printers read the fields.
template <class T>
int32_t tokLineOf(const Token<T>& token) {
    return token.tokLine;
}
template <class T>
int32_t tokColumnOf(const Token<T>& token) {
    return token.tokColumn;
}

} // namespace tarnwick::parsing::base
