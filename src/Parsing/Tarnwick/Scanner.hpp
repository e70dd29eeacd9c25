#pragma once

// The level-parts language's tokens measured in one pass from their first
// character: the type and length that the first matching matcher of the
// ordered list gives, or length 0 where none matches. It reads code points
// or UTF-8 bytes alike; lengths are in those units.

#include <cstddef>

#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/ScanShapes.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

template <class Unit>
base::RawMatch<TokenType> scanPartsToken(const Unit* at, const Unit* end) {
    namespace scan = base::scan;
    using T = TokenType;
    const auto one = [](T type) { return base::RawMatch<T>{type, 1}; };
    const auto either = [](T type, std::size_t length) { return base::RawMatch<T>{type, length}; };
    const auto pair = [&](T type, Unit second) {
        return base::RawMatch<T>{type, end - at >= 2 && at[1] == second ? std::size_t{2} : std::size_t{0}};
    };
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
    case Unit('.'):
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
    {
        const scan::NumberShape number = scan::numberShape(at, end);
        return number.asFloat != 0 ? either(T::TFloatLiteral, number.asFloat) : either(T::TIntLiteral, number.asInt);
    }
    case Unit('"'):
        return either(T::TStringLiteral, scan::quotedString(at, end));
    case Unit('&'):
        return pair(T::TDoubleAnd, Unit('&'));
    case Unit('|'):
        return pair(T::TDoublePipe, Unit('|'));
    case Unit('='):
        return one(T::TAssign);
    case Unit(','):
        return one(T::TComma);
    case Unit('!'):
        return one(T::TExclamation);
    case Unit('{'):
        return one(T::TLBrace);
    case Unit('('):
        return one(T::TLPar);
    case Unit('-'):
        return one(T::TMinus);
    case Unit('+'):
        return one(T::TPlus);
    case Unit('}'):
        return one(T::TRBrace);
    case Unit(')'):
        return one(T::TRPar);
    default:
        return either(T::TName, scan::name(at, end));
    }
}

} // namespace tarnwick::parsing::tarnwick
