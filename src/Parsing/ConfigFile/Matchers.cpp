/*
 * Measures each token of the configuration language at the front of UTF-32 text. Each matcher
 * takes a state to start in, a count already read and the rest of the text, and returns that count
 * plus what it read, or 0 for no match; most run a switch over states in a loop and read with
 * advance. Sub-matchers are called from state 0 with count 0 and their length added, so floats are
 * built from mantissa, integer and exponent, strings from string characters or a delimited body,
 * and block comments from segments. The exported match functions pair each length with its token
 * type.
 */
#include "Parsing/ConfigFile/Matchers.hpp"

#include <string>

#include "Common/FatalError.hpp"
#include "Parsing/Base/OneCharMatcher.hpp"

namespace tarnwick::parsing::configfile {

namespace {

using Text = std::u32string_view;

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool isSign(char32_t c) {
    return c == U'+' || c == U'-';
}

// Only these four characters count, so a form feed or vertical tab ends a whitespace run.
bool isWhitespace(char32_t c) {
    return c == U'\t' || c == U' ' || c == U'\r' || c == U'\n';
}

bool isOneOf(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// Characters that cannot stand alone in a quoted string, and those allowed
// after a backslash there.
constexpr std::u32string_view stringSpecialChars = U"'\"\\";
constexpr std::u32string_view stringEscapeChars = U"rnt'\"\\";

// by must not exceed the text's length, since remove_prefix past the end is undefined; callers
// pass a length just measured on text, or 1 after checking that text is not empty.
void advance(int32_t& count, Text& text, int32_t by) {
    count += by;
    text.remove_prefix(static_cast<std::size_t>(by));
}

// For "// hi\r\nx", the slashes and " hi" give 5, the CR LF makes 7, and x is left for the next
// token. A comment that runs to the end of the text with no line end still matches.
int32_t lineCommentLength(int32_t state, int32_t count, Text text) {
    for (;;) {
        switch (state) {
        case 0:
            if (text.size() < 2 || text[0] != U'/' || text[1] != U'/') {
                return 0;
            }
            advance(count, text, 2);
            state = 1;
            break;
        case 1:
            if (text.empty()) {
                return count;
            }
            if (text[0] != U'\r' && text[0] != U'\n') {
                advance(count, text, 1);
                break;
            }
            // The line end belongs to the comment; CR LF counts as one.
            if (text[0] == U'\r' && text.size() >= 2 && text[1] == U'\n') {
                return count + 2;
            }
            return count + 1;
        default:
            return 0;
        }
    }
}

int32_t blockCommentLength(int32_t state, int32_t count, Text text) {
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        switch (state) {
        case 0:
            if (text.size() < 2 || text[0] != U'/' || text[1] != U'*') {
                return 0;
            }
            advance(count, text, 2);
            state = 1;
            break;
        case 1:
            if (text[0] == U'*') {
                state = 2;
            }
            advance(count, text, 1);
            break;
        case 2:
            if (text[0] == U'*') {
                advance(count, text, 1);
            } else {
                state = 3;
            }
            break;
        // A segment never starts with a star or a slash, so k is 0 when the slash that may close
        // the comment is next, or when the text ends inside a segment.
        case 3: {
            const int32_t k = matchCommentSegment(0, 0, text);
            if (k == 0) {
                state = 4;
            } else {
                advance(count, text, k);
            }
            break;
        }
        case 4:
            return text[0] == U'/' ? count + 1 : 0;
        default:
            return 0;
        }
    }
}

// A run of characters of one class: the first must belong to `first`, the
// rest to `rest`.
template <class First, class Rest>
int32_t runLength(int32_t state, int32_t count, Text text, First first, Rest rest) {
    // Resuming in state 1 skips the first-character test; any other state is no match. The result
    // includes the count passed in.
    if (state == 0) {
        if (text.empty() || !first(text[0])) {
            return 0;
        }
        advance(count, text, 1);
        state = 1;
    }
    if (state != 1) {
        return 0;
    }
    while (!text.empty() && rest(text[0])) {
        advance(count, text, 1);
    }
    return count;
}

// "1.5e3" is a mantissa of 3 plus an exponent of 2, giving 5. "1e5" has no mantissa, so it reads
// an integer of 1 that needs its exponent, giving 3. "12" gives 0 and is left to the integer
// matcher. "1.5e" gives 3. A leading sign adds 1 to any of these, but a sign alone gives 0.
int32_t floatLength(int32_t state, int32_t count, Text text) {
    for (;;) {
        switch (state) {
        case 0:
            if (text.empty()) {
                return 0;
            }
            if (isSign(text[0])) {
                advance(count, text, 1);
            }
            state = 1;
            break;
        case 1: {
            if (text.empty()) {
                return 0;
            }
            // The mantissa form first; an integer only where none stands.
            int32_t k = matchMantissa(0, 0, text);
            if (k > 0) {
                advance(count, text, k);
                state = 2;
                break;
            }
            k = matchUnsignedInt(0, 0, text);
            if (k > 0) {
                advance(count, text, k);
                state = 3;
                break;
            }
            return 0;
        }
        case 2:
            // An incomplete exponent is simply left out after a mantissa.
            return text.empty() ? count : count + matchExponent(0, 0, text);
        case 3: {
            // After an integer the exponent is what makes it a float.
            const int32_t e = text.empty() ? 0 : matchExponent(0, 0, text);
            return e > 0 ? count + e : 0;
        }
        default:
            return 0;
        }
    }
}

// Hex is tried first and takes no sign, so "0x1F" gives 4 while "-0x1F" reads only as "-0" for 2.
// Otherwise an optional sign comes before an unsigned integer: "007" gives 1, and "-" alone gives
// 0.
int32_t intLength(int32_t state, int32_t count, Text text) {
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        switch (state) {
        case 0: {
            const int32_t h = matchHexLiteral(0, 0, text);
            if (h > 0) {
                return h;
            }
            state = 1;
            break;
        }
        case 1:
            if (isSign(text[0])) {
                advance(count, text, 1);
            }
            state = 2;
            break;
        case 2: {
            const int32_t n = matchUnsignedInt(0, 0, text);
            return n > 0 ? count + n : 0;
        }
        default:
            // Reached only when a caller passes a state other than 0, 1 or 2.
            throw FatalError("matchTIntLiteral: no case for state " + std::to_string(state));
        }
    }
}

// There are two forms. A quoted string holds plain characters and backslash escapes: a,
// backslash-t, b between quotes gives 1+1+2+1+1 = 6. The delimited form is a backslash, a quote,
// an opening delimiter, a body, then the matching closing delimiter and a quote: \"(abc)" gives 8.
int32_t stringLength(int32_t state, int32_t count, Text text) {
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        switch (state) {
        case 0:
            if (text[0] == U'"') {
                state = 1;
            } else if (text[0] == U'\\') {
                state = 2;
            } else {
                return 0;
            }
            advance(count, text, 1);
            break;
        case 1: {
            const int32_t k = matchStringChar(0, 0, text);
            if (k > 0) {
                advance(count, text, k);
            } else {
                // A character that matchStringChar rejects ends the body: an unescaped quote,
                // backslash or apostrophe, or a bad escape. Only a double quote then closes the
                // literal.
                state = 3;
            }
            break;
        }
        case 2:
            if (text[0] != U'"') {
                return 0;
            }
            advance(count, text, 1);
            state = 4;
            break;
        case 3:
            return text[0] == U'"' ? count + 1 : 0;
        case 4:
            // The opening delimiter is counted here as count + 1 and dropped with substr rather
            // than advance.
            return matchDelimitedBody(count + 1, closingDelimiter(text[0]), text.substr(1));
        default:
            return 0;
        }
    }
}

} // namespace

// ASCII letters, underscore and dollar only. matchTName allows digits only after the first
// character.
bool isNameChar(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || c == U'$';
}

bool isHexDigit(char32_t c) {
    return isDigit(c) || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
}

// Brackets close with their mirror; any other opening character, such as '|', closes itself.
char32_t closingDelimiter(char32_t opening) {
    switch (opening) {
    case U'(':
        return U')';
    case U'<':
        return U'>';
    case U'[':
        return U']';
    case U'{':
        return U'}';
    default:
        return opening;
    }
}

Match matchTSingleLineComment(int32_t state, int32_t count, Text text) {
    return {TokenType::TSingleLineComment, lineCommentLength(state, count, text)};
}

Match matchTMultiLineComment(int32_t state, int32_t count, Text text) {
    return {TokenType::TMultiLineComment, blockCommentLength(state, count, text)};
}

Match matchTWhitespace(int32_t state, int32_t count, Text text) {
    return {TokenType::TWhitespace, runLength(state, count, text, isWhitespace, isWhitespace)};
}

Match matchTName(int32_t state, int32_t count, Text text) {
    const auto nameOrDigit = [](char32_t c) { return isNameChar(c) || isDigit(c); };
    return {TokenType::TName, runLength(state, count, text, isNameChar, nameOrDigit)};
}

Match matchTFloatLiteral(int32_t state, int32_t count, Text text) {
    return {TokenType::TFloatLiteral, floatLength(state, count, text)};
}

Match matchTIntLiteral(int32_t state, int32_t count, Text text) {
    return {TokenType::TIntLiteral, intLength(state, count, text)};
}

Match matchTStringLiteral(int32_t state, int32_t count, Text text) {
    return {TokenType::TStringLiteral, stringLength(state, count, text)};
}

int32_t matchDigits(int32_t state, int32_t count, Text text) {
    return runLength(state, count, text, isDigit, isDigit);
}

int32_t matchUnsignedInt(int32_t state, int32_t count, Text text) {
    // A leading zero is the whole number: nothing after it is looked at.
    if (state == 0 && !text.empty() && text[0] == U'0') {
        return count + 1;
    }
    // Otherwise the first digit must be 1 to 9, and any digits may follow: "120" gives 3.
    const auto nonZero = [](char32_t c) { return c >= U'1' && c <= U'9'; };
    return runLength(state, count, text, nonZero, isDigit);
}

// Accepts "12.", "12.5" and ".5", giving 3, 4 and 2. A bare "." gives 0, and so do digits with no
// point after them.
int32_t matchMantissa(int32_t state, int32_t count, Text text) {
    for (;;) {
        switch (state) {
        case 0:
            if (text.empty()) {
                return 0;
            }
            if (isDigit(text[0])) {
                advance(count, text, matchDigits(0, 0, text));
                state = 1;
            } else if (text[0] == U'.') {
                advance(count, text, 1);
                state = 2;
            } else {
                return 0;
            }
            break;
        case 1:
            if (text.empty() || text[0] != U'.') {
                return 0;
            }
            advance(count, text, 1);
            state = 3;
            break;
        case 2:
            return !text.empty() && isDigit(text[0]) ? count + matchDigits(0, 0, text) : 0;
        case 3:
            return !text.empty() && isDigit(text[0]) ? count + matchDigits(0, 0, text) : count;
        default:
            return 0;
        }
    }
}

// An e or E, an optional sign and an unsigned integer: "e+12" gives 4, "e05" only 2 because of the
// leading-zero rule, and "e" or "e+" at the end of the text gives 0.
int32_t matchExponent(int32_t state, int32_t count, Text text) {
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        switch (state) {
        case 0:
            if (text[0] != U'e' && text[0] != U'E') {
                return 0;
            }
            advance(count, text, 1);
            state = 1;
            break;
        case 1:
            if (isSign(text[0])) {
                advance(count, text, 1);
            }
            state = 2;
            break;
        case 2:
            return isDigit(text[0]) ? count + matchUnsignedInt(0, 0, text) : 0;
        default:
            return 0;
        }
    }
}

// States 0 to 2 each check one character and share the advance at the bottom of the loop; state 3
// takes the remaining hex digits. "0xFFg" gives 4, and "0x" alone gives 0.
int32_t matchHexLiteral(int32_t state, int32_t count, Text text) {
    for (;;) {
        switch (state) {
        case 0:
            if (text.empty() || text[0] != U'0') {
                return 0;
            }
            break;
        case 1:
            if (text.empty() || (text[0] != U'x' && text[0] != U'X')) {
                return 0;
            }
            break;
        case 2:
            if (text.empty() || !isHexDigit(text[0])) {
                return 0;
            }
            break;
        case 3:
            while (!text.empty() && isHexDigit(text[0])) {
                advance(count, text, 1);
            }
            return count;
        default:
            return 0;
        }
        advance(count, text, 1);
        ++state;
    }
}

int32_t matchStringChar(int32_t state, int32_t count, Text text) {
    if (text.empty()) {
        return 0;
    }
    switch (state) {
    case 0:
        if (text[0] == U'\\') {
            return matchStringChar(1, count + 1, text.substr(1));
        }
        return isOneOf(text[0], stringSpecialChars) ? 0 : count + 1;
    case 1:
        return isOneOf(text[0], stringEscapeChars) ? count + 1 : 0;
    default:
        return 0;
    }
}

// With closing ')', the text a)b)" gives count plus 5: the first ')' has no quote after it and
// stays body text. A closing character as the last one in the text, or no closing at all, is no
// match.
int32_t matchDelimitedBody(int32_t count, char32_t closing, Text text) {
    // The first `closing` that a double quote follows ends the literal.
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        if (text[0] == closing) {
            if (text.size() < 2) {
                return 0;
            }
            if (text[1] == U'"') {
                return count + 2;
            }
        }
        advance(count, text, 1);
    }
}

int32_t matchCommentSegment(int32_t state, int32_t count, Text text) {
    for (;;) {
        if (text.empty()) {
            return 0;
        }
        switch (state) {
        case 0:
            if (text[0] == U'*' || text[0] == U'/') {
                return 0;
            }
            state = 1;
            break;
        case 1:
            if (text[0] == U'*') {
                state = 2;
            }
            break;
        case 2:
            if (text[0] != U'*') {
                return count;
            }
            break;
        default:
            return 0;
        }
        advance(count, text, 1);
    }
}

// The one-character tokens.
Match matchTAssign(int32_t state, int32_t count, std::u32string_view text) {
    // Each one-character token is matched by base::matchOneChar with its type and its character.
    return base::matchOneChar<TokenType::TAssign, U'='>(state, count, text);
}

Match matchTColon(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TColon, U':'>(state, count, text);
}

Match matchTComma(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TComma, U','>(state, count, text);
}

Match matchTLBrace(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TLBrace, U'{'>(state, count, text);
}

Match matchTLBracket(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TLBracket, U'['>(state, count, text);
}

Match matchTLPar(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TLPar, U'('>(state, count, text);
}

Match matchTPeriod(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TPeriod, U'.'>(state, count, text);
}

Match matchTRBrace(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TRBrace, U'}'>(state, count, text);
}

Match matchTRBracket(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TRBracket, U']'>(state, count, text);
}

Match matchTRPar(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TRPar, U')'>(state, count, text);
}

Match matchTSemicolon(int32_t state, int32_t count, std::u32string_view text) {
    return base::matchOneChar<TokenType::TSemicolon, U';'>(state, count, text);
}

} // namespace tarnwick::parsing::configfile
