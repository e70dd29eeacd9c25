#pragma once

// The configuration language's tokens measured in one pass from their first
// character: the type and length that the first matching matcher of the
// ordered list gives (comments, whitespace, names, floats, integers,
// strings, then the single characters), or length 0 where none matches. It
// reads code points or UTF-8 bytes alike; lengths are in those units.

#include <cstddef>
#include <cstring>

#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/ScanShapes.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

namespace scanning {

namespace scan = base::scan;

// An optional sign, then a float; else "0x" with hexadecimal digits; else
// an optional sign and an unsigned integer.
template <class Unit>
base::RawMatch<TokenType> number(const Unit* at, const Unit* end) {
    const std::size_t sign = *at == Unit('+') || *at == Unit('-') ? 1 : 0;
    if (at + sign == end) {
        return {TokenType::TFloatLiteral, 0};
    }
    const scan::NumberShape shape = scan::numberShape(at + sign, end);
    if (shape.asFloat != 0) {
        return {TokenType::TFloatLiteral, sign + shape.asFloat};
    }
    if (end - at >= 3 && at[0] == Unit('0') && (at[1] == Unit('x') || at[1] == Unit('X')) &&
        scan::isHexDigit(at[2])) {
        const Unit* p = at + 3;
        while (p != end && scan::isHexDigit(*p)) {
            ++p;
        }
        return {TokenType::TIntLiteral, static_cast<std::size_t>(p - at)};
    }
    return {TokenType::TIntLiteral, shape.asInt == 0 ? 0 : sign + shape.asInt};
}

template <class Unit>
Unit closingOf(Unit opening) {
    switch (opening) {
    case Unit('('):
        return Unit(')');
    case Unit('<'):
        return Unit('>');
    case Unit('['):
        return Unit(']');
    case Unit('{'):
        return Unit('}');
    default:
        return opening;
    }
}

// \" then an opening character, a body, and its closing character (the
// same one, or the partner of a bracket) directly followed by ": the first
// such pair ends the literal.
template <class Unit>
std::size_t delimitedString(const Unit* at, const Unit* end) {
    if (end - at < 3 || at[0] != Unit('\\') || at[1] != Unit('"')) {
        return 0;
    }
    const Unit* open = at + 2;
    const std::size_t width = scan::characterLength(open, end);
    const Unit closing[1] = {closingOf(*open)};
    const Unit* close = width == 1 ? closing : open;
    for (const Unit* p = open + width; static_cast<std::size_t>(end - p) > width; ++p) {
        if (p[width] == Unit('"') && std::memcmp(p, close, width * sizeof(Unit)) == 0) {
            return static_cast<std::size_t>(p + width + 1 - at);
        }
    }
    return 0;
}

} // namespace scanning

template <class Unit>
base::RawMatch<TokenType> scanConfigToken(const Unit* at, const Unit* end) {
    namespace scan = base::scan;
    using T = TokenType;
    const auto one = [](T type) { return base::RawMatch<T>{type, 1}; };
    const auto either = [](T type, std::size_t length) { return base::RawMatch<T>{type, length}; };
    const Unit c = *at;
    switch (c) {
    case Unit('/'):
        if (const std::size_t n = scan::lineComment(at, end); n != 0) {
            return either(T::TSingleLineComment, n);
        }
        return either(T::TMultiLineComment, scan::blockComment(at, end));
    case Unit('\t'):
    case Unit(' '):
    case Unit('\r'):
    case Unit('\n'):
        return either(T::TWhitespace, scan::whitespace(at, end));
    case Unit('+'):
    case Unit('-'):
    case Unit('0'):
    case Unit('1'):
    case Unit('2'):
    case Unit('3'):
    case Unit('4'):
    case Unit('5'):
    case Unit('6'):
    case Unit('7'):
    case Unit('8'):
    case Unit('9'):
        return scanning::number(at, end);
    case Unit('.'):
        if (const std::size_t n = scan::numberShape(at, end).asFloat; n != 0) {
            return either(T::TFloatLiteral, n);
        }
        return one(T::TPeriod);
    case Unit('"'):
        return either(T::TStringLiteral, scan::quotedString(at, end));
    case Unit('\\'):
        return either(T::TStringLiteral, scanning::delimitedString(at, end));
    case Unit('='):
        return one(T::TAssign);
    case Unit(':'):
        return one(T::TColon);
    case Unit(','):
        return one(T::TComma);
    case Unit('{'):
        return one(T::TLBrace);
    case Unit('['):
        return one(T::TLBracket);
    case Unit('('):
        return one(T::TLPar);
    case Unit('}'):
        return one(T::TRBrace);
    case Unit(']'):
        return one(T::TRBracket);
    case Unit(')'):
        return one(T::TRPar);
    case Unit(';'):
        return one(T::TSemicolon);
    default:
        return either(T::TName, scan::name(at, end));
    }
}

} // namespace tarnwick::parsing::configfile
