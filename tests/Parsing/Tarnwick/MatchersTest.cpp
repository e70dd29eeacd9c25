/*
 * Table-driven checks of each token matcher. A matcher takes a state, a count and the whole UTF-32
 * input, and returns a Match holding the number of code points it accepts from the start of the
 * input, with 0 meaning no match, and a type. Each row names a matcher through the M macro and
 * gives a UTF-8 input, the expected length and, where it differs from 0, the state and count to
 * start from. A second test checks isNameChar over the code points below 0x180.
 */
#include "Parsing/Tarnwick/Matchers.hpp"

#include <string>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

using TT = TokenType;
using Matcher = Match (*)(int32_t, int32_t, std::u32string_view);

// One row of the matcher table; the first three fields are filled by the M macro.
struct MatcherCase {
    const char* matcher;
    Matcher match;
    TT type;
    const char* input; // UTF-8
    // Expected accepted length in code points; 0 means the matcher rejects the input.
    int32_t length;
    // state and count default to 0; rows that set them call the matcher with other start
    // arguments, as the table's comment says.
    int32_t state = 0;
    int32_t count = 0;
};

// Expands to the matcher's name as a string for the trace, its address and its token type:
// M(matchTName, TName) gives "matchTName", &matchTName, TT::TName.
#define M(name, type) #name, &name, TT::type

// The lengths each matcher measures, with the tokenizer's start arguments
// unless a row says otherwise. A wrong answer here shifts every later token.
const MatcherCase kMatcherCases[] = {
    // Line comments own their line end; CR LF counts as one end.
    {M(matchTSingleLineComment, TSingleLineComment), "// x", 4},
    {M(matchTSingleLineComment, TSingleLineComment), "// x\n", 5},
    {M(matchTSingleLineComment, TSingleLineComment), "// x\r", 5},
    {M(matchTSingleLineComment, TSingleLineComment), "// x\r\ny", 6},
    {M(matchTSingleLineComment, TSingleLineComment), "// x\ry", 5},
    {M(matchTSingleLineComment, TSingleLineComment), "// x\n\r", 5},
    {M(matchTSingleLineComment, TSingleLineComment), "//", 2},
    {M(matchTSingleLineComment, TSingleLineComment), "//*x*/", 6},
    {M(matchTSingleLineComment, TSingleLineComment), "/", 0},
    {M(matchTSingleLineComment, TSingleLineComment), "/*x*/", 0},
    {M(matchTSingleLineComment, TSingleLineComment), "x\ny", 6, 1, 4},
    {M(matchTSingleLineComment, TSingleLineComment), "", 4, 1, 4},
    {M(matchTSingleLineComment, TSingleLineComment), "// x", 0, 7},

    // Block comments end at the first "*/" and do not nest.
    {M(matchTMultiLineComment, TMultiLineComment), "/* a */", 7},
    {M(matchTMultiLineComment, TMultiLineComment), "/**/", 4},
    {M(matchTMultiLineComment, TMultiLineComment), "/***/", 5},
    {M(matchTMultiLineComment, TMultiLineComment), "/*/", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/*/ */", 6},
    {M(matchTMultiLineComment, TMultiLineComment), "/* a * / b */", 13},
    {M(matchTMultiLineComment, TMultiLineComment), "/* a **x*/", 10},
    {M(matchTMultiLineComment, TMultiLineComment), "/* /* */ */", 8},
    {M(matchTMultiLineComment, TMultiLineComment), "/*\r\n*/x", 6},
    {M(matchTMultiLineComment, TMultiLineComment), "/* ...", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/*", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/* a *", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/* a * b", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/", 0},
    {M(matchTMultiLineComment, TMultiLineComment), "/*x*/", 5},
    {M(matchTMultiLineComment, TMultiLineComment), "/**/", 7, 0, 3},
    {M(matchTMultiLineComment, TMultiLineComment), "/**/", 0, 7},

    // Whitespace is exactly tab, space, CR and LF.
    {M(matchTWhitespace, TWhitespace), "\t \r\n x", 5},
    {M(matchTWhitespace, TWhitespace), "\r\n", 2},
    {M(matchTWhitespace, TWhitespace), "  ", 2},
    {M(matchTWhitespace, TWhitespace), "\f", 0},
    {M(matchTWhitespace, TWhitespace), "\v", 0},
    {M(matchTWhitespace, TWhitespace), "\u00a0", 0},
    {M(matchTWhitespace, TWhitespace), "x ", 0},
    {M(matchTWhitespace, TWhitespace), "", 0},
    {M(matchTWhitespace, TWhitespace), "", 4, 1, 4},
    {M(matchTWhitespace, TWhitespace), "ab", 4, 1, 4},
    {M(matchTWhitespace, TWhitespace), " ", 5, 1, 4},
    {M(matchTWhitespace, TWhitespace), " ", 0, 2, 4},
    {M(matchTWhitespace, TWhitespace), " ", 0, -1, 4},

    // Names: ASCII letters, '_' and '$' first, digits after.
    {M(matchTName, TName), "abc d", 3},
    {M(matchTName, TName), "abc", 3},
    {M(matchTName, TName), "_", 1},
    {M(matchTName, TName), "$", 1},
    {M(matchTName, TName), "$1x", 3},
    {M(matchTName, TName), "a_b$9", 5},
    {M(matchTName, TName), "9abc", 0},
    {M(matchTName, TName), "\u00e9a", 0},
    {M(matchTName, TName), "ab\u00e9", 2},
    {M(matchTName, TName), "x-y", 1},
    {M(matchTName, TName), "brush ", 5},
    {M(matchTName, TName), "", 0},
    {M(matchTName, TName), "", 4, 1, 4},
    {M(matchTName, TName), "ab", 6, 1, 4},
    {M(matchTName, TName), "9a", 6, 1, 4},
    {M(matchTName, TName), " ", 4, 1, 4},
    {M(matchTName, TName), "ab", 0, 2, 4},
    {M(matchTName, TName), "ab", 0, -1, 4},

    // Floats: a mantissa with an optional exponent, or an integer with one.
    {M(matchTFloatLiteral, TFloatLiteral), "1", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "1.", 2},
    {M(matchTFloatLiteral, TFloatLiteral), ".5", 2},
    {M(matchTFloatLiteral, TFloatLiteral), ".", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1e5", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1.e5", 4},
    {M(matchTFloatLiteral, TFloatLiteral), "1e", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "1e+", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "00.5", 4},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5e-3x", 6},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5e", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5e+-3", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5E+07", 6},
    {M(matchTFloatLiteral, TFloatLiteral), "12.34e+56", 9},
    {M(matchTFloatLiteral, TFloatLiteral), "0e0", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1e05", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "00e5", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "0123", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "1.2.3", 3},
    {M(matchTFloatLiteral, TFloatLiteral), "1..5", 2},
    {M(matchTFloatLiteral, TFloatLiteral), ".e5", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "-1.5", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "e5", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "", 0},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5", 10, 0, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "1", 0, 0, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "", 7, 1, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "x", 7, 1, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "E+7x", 10, 1, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "x", 0, 2, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "", 0, 2, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "e5", 9, 2, 7},
    {M(matchTFloatLiteral, TFloatLiteral), "1.5", 0, 3, 7},

    // Integers: a lone '0', or no leading zero; the start arguments do not matter.
    {M(matchTIntLiteral, TIntLiteral), "1", 1},
    {M(matchTIntLiteral, TIntLiteral), "10", 2},
    {M(matchTIntLiteral, TIntLiteral), "0123", 1},
    {M(matchTIntLiteral, TIntLiteral), "12.34e+56", 2},
    {M(matchTIntLiteral, TIntLiteral), ".5", 0},
    {M(matchTIntLiteral, TIntLiteral), "+1", 0},
    {M(matchTIntLiteral, TIntLiteral), "", 0},
    {M(matchTIntLiteral, TIntLiteral), "123x", 3, 5, 9},

    // Strings: double quotes, escapes kept, no bare apostrophe.
    {M(matchTStringLiteral, TStringLiteral), "\"\"", 2},
    {M(matchTStringLiteral, TStringLiteral), "\"abc\"", 5},
    {M(matchTStringLiteral, TStringLiteral), "\"a\\\"b\"", 6},
    {M(matchTStringLiteral, TStringLiteral), "\"a\"b\"", 3},
    {M(matchTStringLiteral, TStringLiteral), "\"\\\\\"", 4},
    {M(matchTStringLiteral, TStringLiteral), "\"it's\"", 0},
    {M(matchTStringLiteral, TStringLiteral), "\"it\\'s\"", 7},
    {M(matchTStringLiteral, TStringLiteral), "\"\\r\\n\\t\"", 8},
    {M(matchTStringLiteral, TStringLiteral), "\"a\\qb\"", 0},
    {M(matchTStringLiteral, TStringLiteral), "\"a\\", 0},
    {M(matchTStringLiteral, TStringLiteral), "\"\\\"", 0},
    {M(matchTStringLiteral, TStringLiteral), "\"abc", 0},
    {M(matchTStringLiteral, TStringLiteral), "\"a\r\nb\"", 6},
    {M(matchTStringLiteral, TStringLiteral), "\"\u00e9\"", 3},
    {M(matchTStringLiteral, TStringLiteral), "'abc'", 0},
    {M(matchTStringLiteral, TStringLiteral), "", 0},
    {M(matchTStringLiteral, TStringLiteral), "abc\"", 9, 1, 5},
    {M(matchTStringLiteral, TStringLiteral), "\"x\"", 6, 1, 5},
    {M(matchTStringLiteral, TStringLiteral), "\"", 6, 2, 5},
    {M(matchTStringLiteral, TStringLiteral), "x\"", 0, 2, 5},
    {M(matchTStringLiteral, TStringLiteral), "\"x\"", 0, 3, 5},
    {M(matchTStringLiteral, TStringLiteral), "\"x\"", 0, -1, 5},
    {M(matchTStringLiteral, TStringLiteral), "", 0, 1, 5},

    // Punctuation ignores the start arguments.
    {M(matchTDoubleAnd, TDoubleAnd), "&&&", 2},
    {M(matchTDoubleAnd, TDoubleAnd), "&", 0},
    {M(matchTDoubleAnd, TDoubleAnd), "&|", 0},
    {M(matchTDoublePipe, TDoublePipe), "||", 2, 3, 9},
    {M(matchTDoublePipe, TDoublePipe), "|", 0},
    {M(matchTAssign, TAssign), "==", 1},
    {M(matchTComma, TComma), ",", 1, 5, 5},
    {M(matchTExclamation, TExclamation), "!a", 1},
    {M(matchTLBrace, TLBrace), "{", 1},
    {M(matchTLPar, TLPar), "(", 1},
    {M(matchTMinus, TMinus), "-1", 1},
    {M(matchTPlus, TPlus), "+", 1},
    {M(matchTRBrace, TRBrace), "}", 1},
    {M(matchTRPar, TRPar), ")", 1},
    {M(matchTRPar, TRPar), "(", 0},
    {M(matchTLPar, TLPar), "", 0},
};

#undef M

// Every row checks the type as well as the length, including rows with length 0, so a matcher must
// report its type even when it matches nothing.
TEST(PartsMatchers, MeasureTheirTokenAndAlwaysReportTheirType) {
    for (const MatcherCase& c : kMatcherCases) {
        // State and count go into the trace because several rows use the same matcher on the same
        // input and differ only in them.
        SCOPED_TRACE(std::string(c.matcher) + " on \"" + c.input + "\" from state " + std::to_string(c.state) +
                     ", count " + std::to_string(c.count));
        const std::u32string input = fromUtf8(c.input);
        // The matcher always measures from the start of the converted input; there is no offset
        // argument.
        const Match got = c.match(c.state, c.count, input);
        EXPECT_EQ(got.length, c.length);
        EXPECT_EQ(got.type, c.type);
    }
}

// Digits are expected to be false here although matchTName accepts them after the first character
// ("$1x" has length 3 in the table), so isNameChar covers only the starting set.
TEST(PartsMatchers, NameStartCharactersAreAsciiLettersUnderscoreAndDollar) {
    // 0x180 runs past ASCII and Latin-1, so accented letters such as U+00E9 are checked to be
    // rejected too.
    for (char32_t c = 0; c < 0x180; ++c) {
        const bool want = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || c == U'$';
        // The code point is printed as a number so that control and non-ASCII characters stay
        // readable in a failure.
        EXPECT_EQ(isNameChar(c), want) << "code point " << static_cast<uint32_t>(c);
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
