/*
 * Checks the config-file matchers. Each one takes an entry state, a count of characters already
 * matched and the remaining text, and returns a Match with its token type and a length.
 * expectLengths runs one matcher over a table of Case rows and compares both fields of each
 * answer. The tables fix where each token form starts and stops, which inputs give no match, and
 * how a non-zero state or count changes the result. Separate tests cover matchCommentSegment, the
 * error for an unknown integer state, and closingDelimiter.
 */
#include "Parsing/ConfigFile/Matchers.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::parsing::configfile {
namespace {

using MatcherFn = Match (*)(int32_t, int32_t, std::u32string_view);

// One row of a matcher table; state and count default to zero, which is how a token starts fresh.
struct Case {
    std::u32string text;
    // Expected length: the count plus the characters matched here, or 0 when nothing matches,
    // whatever the count.
    int32_t length;
    // Entry state; 0 starts a token, other values resume partway through a form, and states a
    // matcher has no case for give 0 in these tables.
    int32_t state = 0;
    // Characters matched before this text; a success adds them, so count 3 plus a two-letter name
    // gives 5.
    int32_t count = 0;
};

// Every answer carries the matcher's own type, also when nothing matched.
void expectLengths(MatcherFn matcher, TokenType type, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Labels any failure in the loop with the row's text, converted to UTF-8 for printing, and
        // its state and count.
        SCOPED_TRACE("text [" + toUtf8(c.text) + "] state " + std::to_string(c.state) + " count " +
                     std::to_string(c.count));
        const Match m = matcher(c.state, c.count, c.text);
        EXPECT_EQ(m.type, type);
        EXPECT_EQ(m.length, c.length);
    }
}

TEST(ConfigMatchers, Names) {
    // A name starts with an ASCII letter, '_' or '$' and may go on with digits; it stops at '-', a
    // space, '(' or an accented letter. In state 1 a digit may come first, so "9x" gives 2, while
    // state 2 matches nothing.
    expectLengths(matchTName, TokenType::TName,
                  {
                      {U"abc_9$x y", 7}, {U"a-b", 1},     {U"_", 1},     {U"$1", 2},       {U"9abc", 0},
                      {U"", 0},          {U"\u00E9", 0},  {U"a\u00E9", 1}, {U"vec3(", 4},  {U"ab", 5, 0, 3},
                      {U"1", 0, 0, 3},   {U"ab", 0, 2, 0}, {U"9x", 2, 1, 0},
                  });
}

TEST(ConfigMatchers, Whitespace) {
    // Only space, tab, CR and LF count; form feed, vertical tab and a no-break space give 0. Count
    // 4 plus two spaces gives 6.
    expectLengths(matchTWhitespace, TokenType::TWhitespace,
                  {
                      {U" \t\r\n x", 5},
                      {U"\r\n\r\n", 4},
                      {U"x", 0},
                      {U"", 0},
                      {U"\f", 0},
                      {U"\v", 0},
                      {U"\u00A0", 0},
                      {U"  ", 6, 0, 4},
                      {U" ", 0, 3, 0},
                  });
}

TEST(ConfigMatchers, Punctuation) {
    // Pairs each one-character matcher with the type it must report and the one character it
    // accepts.
    struct OneChar {
        MatcherFn matcher;
        TokenType type;
        char32_t c;
    };
    const OneChar all[] = {
        {matchTAssign, TokenType::TAssign, U'='},       {matchTColon, TokenType::TColon, U':'},
        {matchTComma, TokenType::TComma, U','},         {matchTLBrace, TokenType::TLBrace, U'{'},
        {matchTLBracket, TokenType::TLBracket, U'['},   {matchTLPar, TokenType::TLPar, U'('},
        {matchTPeriod, TokenType::TPeriod, U'.'},       {matchTRBrace, TokenType::TRBrace, U'}'},
        {matchTRBracket, TokenType::TRBracket, U']'},   {matchTRPar, TokenType::TRPar, U')'},
        {matchTSemicolon, TokenType::TSemicolon, U';'},
    };
    for (const OneChar& p : all) {
        const std::u32string c(1, p.c);
        SCOPED_TRACE(toUtf8(c));
        // Count and state play no part; only the first character counts.
        expectLengths(p.matcher, p.type,
                      {{c, 1}, {c + U"x", 1}, {c + c, 1}, {U"", 0}, {U" " + c, 0}, {U"x", 0}, {c, 1, 7, 9}});
    }
}

TEST(ConfigMatchers, LineComments) {
    // The comment runs to the end of the text or through one line end: CR LF counts as one end,
    // giving 6 for "// x" then CR LF, while LF CR or CR CR stop after the first character at 5.
    // State 1 resumes in the body, so "ab" with LF gives 3.
    expectLengths(matchTSingleLineComment, TokenType::TSingleLineComment,
                  {
                      {U"// x\r\ny", 6},
                      {U"// x\ny", 5},
                      {U"// x\ry", 5},
                      {U"// x\n\ry", 5},
                      {U"// x\r\r\n", 5},
                      {U"// x", 4},
                      {U"//", 2},
                      {U"///", 3},
                      {U"// /* */ \"", 10},
                      {U"/", 0},
                      {U"/x", 0},
                      {U"", 0},
                      {U" //", 0},
                      {U"//a", 5, 0, 2},
                      {U"ab\n", 3, 1, 0},
                      {U"//", 0, 2, 0},
                  });
}

TEST(ConfigMatchers, BlockComments) {
    expectLengths(matchTMultiLineComment, TokenType::TMultiLineComment,
                  {
                      {U"/**/", 4},
                      {U"/*/", 0},
                      {U"/* a */ b", 7},
                      {U"/* unterminated", 0},
                      {U"/*", 0},
                      {U"/", 0},
                      {U"", 0},
                      {U"/* x **/", 8},
                      {U"/***/", 5},
                      {U"/*/*/", 5},
                      {U"/* /* */ */", 8},
                      {U"/* a*b */", 9},
                      {U"/*\r\n*/", 6},
                      {U"/* a // b */", 12},
                      {U"/* a * ", 0},
                      {U" /**/", 0},
                      {U"a/**/", 0},
                      {U"*/", 0},
                      {U"/**/", 9, 0, 5},
                      {U"x", 0, 0, 5},
                      {U"abc*/", 5, 1, 0},
                      {U"/", 1, 2, 0},
                      {U"/", 1, 4, 0},
                      {U"/**/", 0, 5, 0},
                      {U"/**/", 0, -1, 0},
                  });
}

TEST(ConfigMatchers, CommentSegmentNeedsACharacterAfterItsStars) {
    EXPECT_EQ(matchCommentSegment(0, 0, U"ab**/"), 4);
    EXPECT_EQ(matchCommentSegment(0, 0, U"a/b*c"), 4);
    EXPECT_EQ(matchCommentSegment(0, 0, U"ab**"), 0);
    EXPECT_EQ(matchCommentSegment(0, 0, U"/ab*c"), 0);
    EXPECT_EQ(matchCommentSegment(0, 0, U"*ab*c"), 0);
}

// State 1 follows a sign and refuses another. State 2 may end at once with its count (3 for "x")
// or take an exponent ("e5" gives 5). State 3 requires the exponent.
TEST(ConfigMatchers, FloatLiterals) {
    // A float needs a '.' in its mantissa or an integer with an exponent. Leading zeros pass
    // before a '.' ("012.5" gives 5) but not before a bare exponent ("0123e5" gives 0). Exponent
    // digits stop after a lone 0 ("1e05" gives 3). A bad exponent is dropped after a mantissa
    // ("1.5e+" gives 3) but fails an integer ("1e" gives 0).
    expectLengths(matchTFloatLiteral, TokenType::TFloatLiteral,
                  {
                      // No number at all.
                      {U"", 0},
                      {U"+", 0},
                      {U"-", 0},
                      {U".", 0},
                      {U"+.", 0},
                      {U"-.", 0},
                      {U"e5", 0},
                      {U".e5", 0},
                      // Plain integers are left to the integer matcher.
                      {U"0", 0},
                      {U"1", 0},
                      {U"12", 0},
                      {U"-1", 0},
                      {U"+1", 0},
                      {U"05", 0},
                      {U"012", 0},
                      // Mantissas.
                      {U"1.", 2},
                      {U"0.", 2},
                      {U".5", 2},
                      {U".0", 2},
                      {U"+.5", 3},
                      {U"1.5", 3},
                      {U"-0.0", 4},
                      {U"3.14159", 7},
                      {U"00.5", 4},
                      {U"012.5", 5},
                      // The exponent is optional after a mantissa and all or nothing.
                      {U"1.e5", 4},
                      {U"1.5e", 3},
                      {U"1.5e+", 3},
                      {U"1.5ee5", 3},
                      {U"1.5e+7", 6},
                      {U"1.5e0", 5},
                      {U"1.5e00", 5},
                      {U"1.5E-07", 6},
                      {U"1.5e5e5", 5},
                      // ... and required after an integer.
                      {U"1e5", 3},
                      {U"12e3", 4},
                      {U"-1e5", 4},
                      {U"+0e0", 4},
                      {U"1e-0", 4},
                      {U"1e-01", 4},
                      {U"1e05", 3},
                      {U"1e", 0},
                      {U"1e+", 0},
                      {U"0123e5", 0},
                      {U"+-1.5", 0},
                      // The literal stops where its form ends.
                      {U"1.2.3", 3},
                      {U"1..2", 2},
                      {U"1.5 ", 3},
                      {U" 1.5", 0},
                      {U"x1.5", 0},
                      {U"1.\u0665", 2},
                      {U"\u0663.\u0665", 0},
                      // Other entry states and counts.
                      {U"1.5", 10, 0, 7},
                      {U"1.5", 3, 1, 0},
                      {U"+1.5", 0, 1, 0},
                      {U"", 3, 2, 3},
                      {U"x", 3, 2, 3},
                      {U"e5", 5, 2, 3},
                      {U"", 0, 3, 3},
                      {U"x", 0, 3, 3},
                      {U"e5", 5, 3, 3},
                  });
}

TEST(ConfigMatchers, IntLiterals) {
    // A leading 0 ends the literal unless "0x" or "0X" and a hex digit follow ("0x1G" gives 3); a
    // sign rules hex out. State 1 takes a sign but no hex ("+5" with count 3 gives 5). State 2
    // takes no sign ("5" with count 3 gives 4).
    expectLengths(matchTIntLiteral, TokenType::TIntLiteral,
                  {
                      {U"", 0},
                      {U"0", 1},
                      {U"9", 1},
                      {U"10", 2},
                      {U"1234567890123", 13},
                      // A leading zero is a literal of its own.
                      {U"007", 1},
                      {U"00", 1},
                      {U"0123", 1},
                      {U"-0", 2},
                      {U"+0", 2},
                      {U"-00", 2},
                      {U"+007", 2},
                      {U"+5", 2},
                      {U"-5", 2},
                      // Hexadecimal needs a digit after the marker and takes no sign.
                      {U"0x", 1},
                      {U"0X", 1},
                      {U"0xg", 1},
                      {U"0x-1", 1},
                      {U"0x 1", 1},
                      {U"0xx1", 1},
                      {U"0X1f", 4},
                      {U"0x1F", 4},
                      {U"0x0", 3},
                      {U"0x00", 4},
                      {U"0xFFz", 4},
                      {U"0x1G", 3},
                      {U"0x/", 1},
                      {U"0x:", 1},
                      {U"0x@", 1},
                      {U"0xG", 1},
                      {U"0x`", 1},
                      {U"0xg", 1},
                      {U"0x0", 3},
                      {U"0x9", 3},
                      {U"0xA", 3},
                      {U"0xF", 3},
                      {U"0xa", 3},
                      {U"0xf", 3},
                      {U"0x0x1", 3},
                      {U"-0x1F", 2},
                      {U"+0x1F", 2},
                      {U"00x1", 1},
                      {U"0b101", 1},
                      {U"0o17", 1},
                      {U"1.5", 1},
                      {U"1e5", 1},
                      {U"123abc", 3},
                      {U"5-", 1},
                      // One sign at most, and a digit must follow it.
                      {U"-x", 0},
                      {U"+", 0},
                      {U"-", 0},
                      {U"+a", 0},
                      {U"+-5", 0},
                      {U"--5", 0},
                      {U"++5", 0},
                      {U"x", 0},
                      {U"X1", 0},
                      {U".5", 0},
                      {U" 1", 0},
                      {U"\u0663", 0},
                      {U"0x\u0663", 1},
                      // Other entry states and counts.
                      {U"5", 4, 2, 3},
                      {U"+5", 5, 1, 3},
                      {U"0x1", 1, 1, 0},
                      {U"+5", 0, 2, 0},
                      {U"", 0, 5, 0},
                  });
}

TEST(ConfigMatchers, IntLiteralRefusesAnUnknownState) {
    try {
        // Unlike the empty-text row in state 5, a non-empty text makes the matcher throw.
        matchTIntLiteral(5, 0, U"1");
        // Reached only if the call returns, which fails the test.
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()), "matchTIntLiteral: no case for state 5");
    }
}

// The delimited form is a backslash, a quote and a delimiter, and the body ends only at the closer
// from closingDelimiter followed by a quote. In (a)b) the first ')' is skipped, giving 8, and the
// opening delimiter never doubles as the closer. States 1 to 4 resume partway: state 4 at the
// delimiter gives 6 for (abc) and a quote.
TEST(ConfigMatchers, StringLiterals) {
    // The quoted form escapes only quote, backslash, apostrophe, r, n and t; any other escape, a
    // bare apostrophe or a missing closing quote gives 0. It ends at the first unescaped quote, so
    // two adjacent strings give 3.
    expectLengths(matchTStringLiteral, TokenType::TStringLiteral,
                  {
                      // Quoted form.
                      {U"\"\"", 2},
                      {U"\"abc\"def", 5},
                      {U"\"a\\\"b\"", 6},
                      {U"\"\\r\\n\\t\"", 8},
                      {U"\"\\'\"", 4},
                      {U"\"\\\\\"", 4},
                      {U"\"a\"\"b\"", 3},
                      {U"\"\\q\"", 0},
                      {U"\"\\R\"", 0},
                      {U"\"\\ \"", 0},
                      {U"\"a'b\"", 0},
                      {U"\"abc", 0},
                      {U"\"abc\\", 0},
                      {U"\"\\\"abc", 0},
                      {U"\"\\", 0},
                      {U"\"", 0},
                      {U"\"a\tb\"", 5},
                      {U"\"a\r\nb\"", 6},
                      {U"\"\u00E4\u20AC\"", 4},
                      // Delimited form.
                      {U"\\\"(abc)\"", 8},
                      {U"\\\"<a>\"", 6},
                      {U"\\\"[a]\"", 6},
                      {U"\\\"{a}\"", 6},
                      {U"\\\"xabcx\"", 8},
                      {U"\\\"()\"", 5},
                      {U"\\\"aa\"", 5},
                      {U"\\\"(a)b)\"", 8},
                      {U"\\\"(a))\"", 7},
                      {U"\\\"()))\"", 7},
                      {U"\\\"((a))\"", 8},
                      {U"\\\"(a\")\"", 7},
                      {U"\\\"(a]\"", 0},
                      {U"\\\")a)\"", 6},
                      {U"\\\"))\"", 5},
                      {U"\\\"\"\"\"", 5},
                      {U"\\\"\"\"", 0},
                      {U"\\\"\\a\\\"", 6},
                      {U"\\\"(a)\"rest", 6},
                      {U"\\\"a\"", 0},
                      {U"\\\"(abc)", 0},
                      {U"\\\"(", 0},
                      {U"\\\"", 0},
                      {U"\\", 0},
                      {U"\\x", 0},
                      {U"\\\\\"(a)\"", 0},
                      {U"\\\"(\r\n)\"", 7},
                      // Elsewhere, and other entry states and counts.
                      {U"", 0},
                      {U"x\"abc\"", 0},
                      {U" \"a\"", 0},
                      {U"\"\"", 7, 0, 5},
                      {U"\"ab", 0, 0, 7},
                      {U"abc\"", 4, 1, 0},
                      {U"\"(a)\"", 5, 2, 0},
                      {U"\"", 1, 3, 0},
                      {U"(abc)\"", 6, 4, 0},
                      {U"\"\"", 0, 5, 0},
                      {U"\"\"", 0, -1, 0},
                  });
}

// Opening brackets map to their partners, while ')', the quote and 'x' close with themselves.
TEST(ConfigMatchers, ClosingDelimiterPairsOnlyOpeningBrackets) {
    EXPECT_EQ(closingDelimiter(U'('), U')');
    EXPECT_EQ(closingDelimiter(U'<'), U'>');
    EXPECT_EQ(closingDelimiter(U'['), U']');
    EXPECT_EQ(closingDelimiter(U'{'), U'}');
    EXPECT_EQ(closingDelimiter(U')'), U')');
    EXPECT_EQ(closingDelimiter(U'"'), U'"');
    EXPECT_EQ(closingDelimiter(U'x'), U'x');
}

} // namespace
} // namespace tarnwick::parsing::configfile
