/*
 * Token matchers for the level-parts language, reading code points. Each is a small automaton over
 * (state, count, rest): it walks rest, adds every consumed character to count, and answers its
 * token type with the total length, or 0 when it fails. The string, comment and number matchers
 * call the private scanners below with state 0 and count 0 and add what they return, so a
 * scanner's result is always a length of its own. One- and two-character tokens go to
 * base::matchOneChar or to a prefix test.
 */
#include "Parsing/Tarnwick/Matchers.hpp"

#include "Parsing/Base/OneCharMatcher.hpp"

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;
using View = std::u32string_view;

constexpr View kLineEnd = U"\r\n";
constexpr View kWhitespace = U"\t \r\n";
constexpr View kNameExtra = U"_$";
// A comment chunk may not start with '*', which would still extend the previous run of stars, or
// with '/', which closes the comment.
constexpr View kChunkStarts = U"*/";
// Characters that cannot appear bare in a string: both quote kinds and the backslash, which starts
// an escape instead.
constexpr View kUnescaped = U"'\"\\";
// The only characters accepted after a backslash; any other character makes the escape fail.
constexpr View kEscapable = U"rnt'\"\\";
constexpr View kExponentMarks = U"eE";
constexpr View kSigns = U"+-";

bool isIn(View set, char32_t c) {
    return set.find(c) != View::npos;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// One segment of block-comment text after a run of stars that did not close
// the comment: a first character that is neither '*' nor '/', then text up
// to and including the next run of stars, which must be followed by one more
// character.
int32_t matchCommentChunk(int32_t state, int32_t count, View rest) {
    // Trace on " b **x": ' ', 'b' and ' ' go through state 1, the first '*' moves to state 2, and
    // the second '*' stays there. 'x' ends the run without being consumed, so the result is 5. A
    // text that ends inside the chunk gives 0.
    while (!rest.empty()) {
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (isIn(kChunkStarts, c)) {
                return 0;
            }
            state = 1;
            break;
        case 1:
            if (c == U'*') {
                state = 2;
            }
            break;
        case 2:
            if (c != U'*') {
                return count;
            }
            break;
        default:
            return 0;
        }
        ++count;
        rest.remove_prefix(1);
    }
    return 0;
}

// One plain character (1) or one escape (2) inside a string literal, or 0.
int32_t matchStringChar(int32_t state, int32_t count, View rest) {
    // Example: "\n" gives 2, "a" gives 1, and "\q", a bare '"' or a bare '\'' gives 0. A raw line
    // break is not in kUnescaped, so it counts as a plain character.
    while (!rest.empty()) {
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (c == U'\\') {
                ++count;
                rest.remove_prefix(1);
                state = 1;
                continue;
            }
            return isIn(kUnescaped, c) ? 0 : count + 1;
        case 1:
            return isIn(kEscapable, c) ? count + 1 : 0;
        default:
            return 0;
        }
    }
    return 0;
}

// An integer: the single digit '0', or '1' to '9' followed by digits.
int32_t matchIntDigits(int32_t state, int32_t count, View rest) {
    // Traces: "120" gives 3, "07" gives 1 because a leading '0' ends the integer at once, and ""
    // or "a" gives 0.
    for (;; rest.remove_prefix(1)) {
        if (rest.empty()) {
            return state == 1 ? count : 0;
        }
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (c == U'0') {
                return 1;
            }
            if (!isDigit(c)) {
                return 0;
            }
            ++count;
            state = 1;
            break;
        case 1:
            if (!isDigit(c)) {
                return count;
            }
            ++count;
            break;
        default:
            return 0;
        }
    }
}

// One or more digits, or 0 when the first character is not a digit.
int32_t matchDigitRun(int32_t state, int32_t count, View rest) {
    for (;; rest.remove_prefix(1)) {
        if (rest.empty()) {
            return state == 1 ? count : 0;
        }
        const char32_t c = rest.front();
        if (state != 0 && state != 1) {
            return 0;
        }
        if (!isDigit(c)) {
            return state == 1 ? count : 0;
        }
        ++count;
        state = 1;
    }
}

// Digits with a point after them, or a point with digits after it.
int32_t matchMantissa(int32_t state, int32_t count, View rest) {
    // A point is required. "12.5" gives 4, "12." gives 3 (digits after the point are optional),
    // and ".5" gives 2. "." alone gives 0, because the point must then be followed by a digit, and
    // "12" gives 0.
    for (;;) {
        if (rest.empty()) {
            return state == 3 ? count : 0;
        }
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (isDigit(c)) {
                const int32_t run = matchDigitRun(0, 0, rest);
                count += run;
                rest.remove_prefix(static_cast<std::size_t>(run));
                state = 1;
            } else if (c == U'.') {
                ++count;
                rest.remove_prefix(1);
                state = 2;
            } else {
                return 0;
            }
            break;
        case 1:
            if (c != U'.') {
                return 0;
            }
            ++count;
            rest.remove_prefix(1);
            state = 3;
            break;
        case 2:
            return isDigit(c) ? count + matchDigitRun(0, 0, rest) : 0;
        case 3:
            return count + matchDigitRun(0, 0, rest);
        default:
            return 0;
        }
    }
}

// An exponent mark, an optional sign and an integer.
int32_t matchExponent(int32_t state, int32_t count, View rest) {
    // "e+5" gives 3. "e" or "e+" with nothing after gives 0. The integer part uses matchIntDigits,
    // so "e05" gives only 2.
    for (;;) {
        if (rest.empty()) {
            return 0;
        }
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (!isIn(kExponentMarks, c)) {
                return 0;
            }
            ++count;
            rest.remove_prefix(1);
            state = 1;
            break;
        case 1:
            if (isIn(kSigns, c)) {
                ++count;
                rest.remove_prefix(1);
            }
            state = 2;
            break;
        case 2:
            return isDigit(c) ? count + matchIntDigits(0, 0, rest) : 0;
        default:
            return 0;
        }
    }
}

// Ignores state and count: 2 when rest starts with `text`, else 0.
Match twoChars(View text, TT type, View rest) {
    return {type, rest.starts_with(text) ? 2 : 0};
}

} // namespace

Match matchTSingleLineComment(int32_t state, int32_t count, View rest) {
    const TT type = TT::TSingleLineComment;
    for (;;) {
        if (rest.empty()) {
            return {type, state == 1 ? count : 0};
        }
        switch (state) {
        case 0:
            if (!rest.starts_with(U"//")) {
                return {type, 0};
            }
            count += 2;
            rest.remove_prefix(2);
            state = 1;
            break;
        case 1:
            if (!isIn(kLineEnd, rest.front())) {
                ++count;
                rest.remove_prefix(1);
                break;
            }
            // The comment owns its line end, CR LF as one.
            return {type, count + (rest.starts_with(kLineEnd) ? 2 : 1)};
        default:
            return {type, 0};
        }
    }
}

Match matchTMultiLineComment(int32_t state, int32_t count, View rest) {
    const TT type = TT::TMultiLineComment;
    for (;;) {
        if (rest.empty()) {
            return {type, 0};
        }
        const char32_t c = rest.front();
        switch (state) {
        case 0:
            if (!rest.starts_with(U"/*")) {
                return {type, 0};
            }
            count += 2;
            rest.remove_prefix(2);
            state = 1;
            break;
        case 1:
            if (c == U'*') {
                state = 2;
            }
            ++count;
            rest.remove_prefix(1);
            break;
        case 2:
            if (c == U'*') {
                ++count;
                rest.remove_prefix(1);
            } else {
                state = 3;
            }
            break;
        case 3: {
            const int32_t chunk = matchCommentChunk(0, 0, rest);
            if (chunk > 0) {
                count += chunk;
                rest.remove_prefix(static_cast<std::size_t>(chunk));
            } else {
                state = 4;
            }
            break;
        }
        case 4:
            return {type, c == U'/' ? count + 1 : 0};
        default:
            return {type, 0};
        }
    }
}

// ASCII letters, '_' and '$' only; digits are allowed only after the first character (see
// matchTName).
bool isNameChar(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || isIn(kNameExtra, c);
}

// Any state other than 0 or 1 fails at once. In state 1, meaning a run already started, no further
// whitespace still returns count.
Match matchTWhitespace(int32_t state, int32_t count, View rest) {
    const TT type = TT::TWhitespace;
    if (state != 0 && state != 1) {
        return {type, 0};
    }
    while (!rest.empty() && isIn(kWhitespace, rest.front())) {
        ++count;
        rest.remove_prefix(1);
        state = 1;
    }
    return {type, state == 1 ? count : 0};
}

// Entering at state 1 continues a name already begun. From state 0, "p0x" gives 3 and "0p" gives
// 0.
Match matchTName(int32_t state, int32_t count, View rest) {
    const TT type = TT::TName;
    if (state == 0) {
        if (rest.empty() || !isNameChar(rest.front())) {
            return {type, 0};
        }
        ++count;
        rest.remove_prefix(1);
        state = 1;
    }
    if (state != 1) {
        return {type, 0};
    }
    while (!rest.empty() && (isNameChar(rest.front()) || isDigit(rest.front()))) {
        ++count;
        rest.remove_prefix(1);
    }
    return {type, count};
}

// Traces: "1.5e3" has a mantissa of 3 and an exponent of 2, giving 5. "2e8" has no point, so it
// takes the integer 2 and the exponent e8, giving 3. "42" has neither a point nor an exponent and
// gives 0, leaving it to the integer matcher. Signs are never included.
Match matchTFloatLiteral(int32_t state, int32_t count, View rest) {
    const TT type = TT::TFloatLiteral;
    for (;;) {
        if (rest.empty()) {
            return {type, state == 1 ? count : 0};
        }
        switch (state) {
        case 0: {
            const int32_t mantissa = matchMantissa(0, 0, rest);
            if (mantissa != 0) {
                count += mantissa;
                rest.remove_prefix(static_cast<std::size_t>(mantissa));
                state = 1;
                break;
            }
            const int32_t digits = matchIntDigits(0, 0, rest);
            if (digits == 0) {
                return {type, 0};
            }
            count += digits;
            rest.remove_prefix(static_cast<std::size_t>(digits));
            state = 2;
            break;
        }
        case 1:
            return {type, count + matchExponent(0, 0, rest)};
        case 2: {
            // After a bare integer only an exponent makes a float.
            const int32_t exponent = matchExponent(0, 0, rest);
            return {type, exponent != 0 ? count + exponent : 0};
        }
        default:
            return {type, 0};
        }
    }
}

// Always starts afresh, whatever state and count are. On "12.5" this answers 3 as well as the
// float matcher's 4.
Match matchTIntLiteral(int32_t /*state*/, int32_t /*count*/, View rest) {
    return {TT::TIntLiteral, matchIntDigits(0, 0, rest)};
}

// Trace of "\"a\\n\"": the quote counts 1, 'a' brings it to 2, the escape to 4, and the closing
// quote stops the body and is added, giving 5. Any character that is neither a string character
// nor '"' ends the match with 0, and so does running out of text.
Match matchTStringLiteral(int32_t state, int32_t count, View rest) {
    const TT type = TT::TStringLiteral;
    for (;;) {
        if (rest.empty()) {
            return {type, 0};
        }
        switch (state) {
        case 0:
            if (rest.front() != U'"') {
                return {type, 0};
            }
            ++count;
            rest.remove_prefix(1);
            state = 1;
            break;
        case 1: {
            const int32_t item = matchStringChar(0, 0, rest);
            if (item > 0) {
                count += item;
                rest.remove_prefix(static_cast<std::size_t>(item));
            } else {
                state = 2;
            }
            break;
        }
        case 2:
            return {type, rest.front() == U'"' ? count + 1 : 0};
        default:
            return {type, 0};
        }
    }
}

// Answers 2 only for the exact pair "&&"; a single '&' is no token.
Match matchTDoubleAnd(int32_t, int32_t, View rest) {
    return twoChars(U"&&", TT::TDoubleAnd, rest);
}

Match matchTDoublePipe(int32_t, int32_t, View rest) {
    return twoChars(U"||", TT::TDoublePipe, rest);
}

// The one-character tokens.
Match matchTAssign(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TAssign, U'='>(state, count, rest);
}

Match matchTComma(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TComma, U','>(state, count, rest);
}

Match matchTExclamation(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TExclamation, U'!'>(state, count, rest);
}

Match matchTLBrace(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TLBrace, U'{'>(state, count, rest);
}

Match matchTLPar(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TLPar, U'('>(state, count, rest);
}

// '+' and '-' are tokens of their own because number literals carry no sign; the grammar's
// optionalSign accepts them before a number.
Match matchTMinus(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TMinus, U'-'>(state, count, rest);
}

Match matchTPlus(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TPlus, U'+'>(state, count, rest);
}

Match matchTRBrace(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TRBrace, U'}'>(state, count, rest);
}

Match matchTRPar(int32_t state, int32_t count, std::u32string_view rest) {
    return base::matchOneChar<TokenType::TRPar, U')'>(state, count, rest);
}

} // namespace tarnwick::parsing::tarnwick
