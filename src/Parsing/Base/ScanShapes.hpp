#pragma once

// The token shapes that both languages share, measured directly over a run
// of characters: code points (char32_t) or UTF-8 bytes (char). Each takes
// the characters from `at` up to `end` and gives the length of its shape at
// the front, 0 for none, exactly as the matchers' automata do. Every
// character these shapes treat specially is ASCII, and in UTF-8 every byte
// of a longer sequence is 0x80 or above, so such a character is just
// "another character" either way.

#include <cstddef>

namespace tarnwick::parsing::base::scan {

template <class Unit>
constexpr bool isDigit(Unit c) {
    return c >= Unit('0') && c <= Unit('9');
}

template <class Unit>
constexpr bool isHexDigit(Unit c) {
    return isDigit(c) || (c >= Unit('A') && c <= Unit('F')) || (c >= Unit('a') && c <= Unit('f'));
}

template <class Unit>
constexpr bool isWhitespace(Unit c) {
    return c == Unit('\t') || c == Unit(' ') || c == Unit('\r') || c == Unit('\n');
}

// ASCII letters, '_' and '$' start a name; digits may follow.
template <class Unit>
constexpr bool isNameStart(Unit c) {
    return (c >= Unit('A') && c <= Unit('Z')) || (c >= Unit('a') && c <= Unit('z')) || c == Unit('_') ||
           c == Unit('$');
}

template <class Unit>
constexpr bool isNameChar(Unit c) {
    return isNameStart(c) || isDigit(c);
}

template <class Unit>
std::size_t digitRun(const Unit* at, const Unit* end) {
    const Unit* p = at;
    while (p != end && isDigit(*p)) {
        ++p;
    }
    return static_cast<std::size_t>(p - at);
}

// "//" up to and including its line end (CR LF as one), or to the end.
template <class Unit>
std::size_t lineComment(const Unit* at, const Unit* end) {
    if (end - at < 2 || at[0] != Unit('/') || at[1] != Unit('/')) {
        return 0;
    }
    const Unit* p = at + 2;
    while (p != end && *p != Unit('\r') && *p != Unit('\n')) {
        ++p;
    }
    if (p == end) {
        return static_cast<std::size_t>(p - at);
    }
    const bool crlf = *p == Unit('\r') && p + 1 != end && p[1] == Unit('\n');
    return static_cast<std::size_t>(p - at) + (crlf ? 2 : 1);
}

// "/*" up to the first "*/" after it; unterminated is no match.
template <class Unit>
std::size_t blockComment(const Unit* at, const Unit* end) {
    if (end - at < 2 || at[0] != Unit('/') || at[1] != Unit('*')) {
        return 0;
    }
    for (const Unit* p = at + 2; end - p >= 2; ++p) {
        if (p[0] == Unit('*') && p[1] == Unit('/')) {
            return static_cast<std::size_t>(p + 2 - at);
        }
    }
    return 0;
}

template <class Unit>
std::size_t whitespace(const Unit* at, const Unit* end) {
    const Unit* p = at;
    while (p != end && isWhitespace(*p)) {
        ++p;
    }
    return static_cast<std::size_t>(p - at);
}

template <class Unit>
std::size_t name(const Unit* at, const Unit* end) {
    if (at == end || !isNameStart(*at)) {
        return 0;
    }
    const Unit* p = at + 1;
    while (p != end && isNameChar(*p)) {
        ++p;
    }
    return static_cast<std::size_t>(p - at);
}

// "0" alone (a leading zero is the whole number), or 1-9 and digits.
template <class Unit>
std::size_t unsignedInt(const Unit* at, const Unit* end) {
    if (at == end || !isDigit(*at)) {
        return 0;
    }
    return *at == Unit('0') ? 1 : digitRun(at, end);
}

// "e" or "E", maybe a sign, then an unsigned integer.
template <class Unit>
std::size_t exponent(const Unit* at, const Unit* end) {
    if (at == end || (*at != Unit('e') && *at != Unit('E'))) {
        return 0;
    }
    const Unit* p = at + 1;
    if (p != end && (*p == Unit('+') || *p == Unit('-'))) {
        ++p;
    }
    if (p == end || !isDigit(*p)) {
        return 0;
    }
    return static_cast<std::size_t>(p - at) + unsignedInt(p, end);
}

// At a digit or a point: the length of the float there (0 for none) and of
// the unsigned integer there (0 for none), its digits read once. A float is
// digits, a point and maybe digits, or a point and digits, each with an
// optional exponent; or an unsigned integer with an exponent.
struct NumberShape {
    std::size_t asFloat;
    std::size_t asInt;
};

template <class Unit>
NumberShape numberShape(const Unit* at, const Unit* end) {
    if (*at == Unit('.')) {
        if (at + 1 == end || !isDigit(at[1])) {
            return {0, 0};
        }
        const std::size_t m = 1 + digitRun(at + 1, end);
        return {m + exponent(at + m, end), 0};
    }
    const std::size_t digits = digitRun(at, end);
    if (digits == 0) {
        return {0, 0};
    }
    if (at + digits != end && at[digits] == Unit('.')) {
        const std::size_t m = digits + 1 + digitRun(at + digits + 1, end);
        return {m + exponent(at + m, end), 0};
    }
    const std::size_t n = *at == Unit('0') ? 1 : digits;
    const std::size_t e = exponent(at + n, end);
    return {e == 0 ? 0 : n + e, n};
}

// '"', plain characters or the escapes \r \n \t \' \" \\, then '"'. A plain
// character is any but ' " and \.
template <class Unit>
std::size_t quotedString(const Unit* at, const Unit* end) {
    if (at == end || *at != Unit('"')) {
        return 0;
    }
    for (const Unit* p = at + 1; p != end; ++p) {
        const Unit c = *p;
        if (c == Unit('"')) {
            return static_cast<std::size_t>(p + 1 - at);
        }
        if (c == Unit('\'')) {
            return 0;
        }
        if (c == Unit('\\')) {
            if (p + 1 == end) {
                return 0;
            }
            const Unit e = p[1];
            if (e != Unit('r') && e != Unit('n') && e != Unit('t') && e != Unit('\'') && e != Unit('"') &&
                e != Unit('\\')) {
                return 0;
            }
            ++p;
        }
    }
    return 0;
}

// The length of the character at `at`: one unit, or a whole UTF-8 (packed)
// sequence for bytes.
template <class Unit>
std::size_t characterLength(const Unit* at, const Unit* end) {
    if constexpr (sizeof(Unit) == 1) {
        const auto lead = static_cast<unsigned char>(*at);
        std::size_t length = 1;
        if (lead >= 0xC0) {
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : lead < 0xFE ? 6 : 7;
        }
        const auto left = static_cast<std::size_t>(end - at);
        return length < left ? length : left;
    } else {
        (void)end;
        return 1;
    }
}

} // namespace tarnwick::parsing::base::scan
