/*
 * End-to-end tests of the parts parser. Texts are parsed and their tree dumps, or the dump of a
 * node reached by a path of child indices, are compared with expected strings. Rejected texts must
 * raise exactly the message for the first problem found. Token dumps show first-match tokenizing,
 * and the lenient tokenizer stops at the first unmatched character. Very long and very deeply
 * nested inputs must parse inside a 256 KiB thread stack. A second group checks that the compact
 * tokenizer, firstPartsMatch and tokenizeParts, answers exactly as the general base tokenizer
 * driven by partsMatchers.
 */
#include "Parsing/Tarnwick/Parser.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"
#include "Parsing/Tarnwick/Keywords.hpp"
#include "Support/SmallStack.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

using TT = TokenType;
using RT = RuleType;

// Concatenates text times times; reserve sizes the buffer once, which matters for the 20000-fold
// inputs below. A times of 0 gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The dump of the whole tree, or of the node reached by following `path`
// (child indices from the root): the model reads exactly these shapes.
struct TreeCase {
    const char* name;
    const char* text;
    // Child indices into ruleChildren, which holds tokens as well as rules: {0, 5} takes the
    // root's first child, the sequence, and then its sixth, the first statement after "sequence",
    // the name, "(", ")" and "{".
    std::vector<std::size_t> path;
    // In the dumps, "N#" numbers nodes with children before their parent (RStart is numbered
    // last), "@L:C" is the 1-based line and column, the final "#K" is the token index counting
    // whitespace and comments, and ignorable tokens appear in brackets as the prefix of the next
    // token.
    const char* tree;
};

// The rows cover the empty file, prefixes carried to the end token, keywords used as names, else
// binding to the innermost if, else-if chains, conditions and every plane-detail form.
const TreeCase kTreeCases[] = {
    {"empty file", "", {}, "1#RStart[0#TEOF<>@1:1#0]"},
    {"whitespace only", " \n", {}, "1#RStart[0#[TWhitespace< \n>@1:1#0]TEOF<>@2:1#1]"},
    {"comments travel in the end token's prefix",
     "// c\r\n/* d */",
     {},
     "1#RStart[0#[TSingleLineComment<// c\r\n>@1:1#0, TMultiLineComment</* d */>@2:1#1]TEOF<>@2:8#2]"},
    {"material, with a keyword as its name",
     "material x=(\"t\",1,2)",
     {},
     "13#RStart[11#RMaterial[0#TKeyMaterial<material>@1:1#0, 2#RAnyName[1#[TWhitespace< >@1:9#1]TKeyX<x>@1:10#2], "
     "3#TAssign<=>@1:11#3, 4#TLPar<(>@1:12#4, 5#TStringLiteral<\"t\">@1:13#5, 6#TComma<,>@1:16#6, "
     "7#TIntLiteral<1>@1:17#7, 8#TComma<,>@1:18#8, 9#TIntLiteral<2>@1:19#9, 10#TRPar<)>@1:20#10], "
     "12#TEOF<>@1:21#11]"},
    {"sequence with parameters",
     "sequence s(a,b){}",
     {},
     "14#RStart[12#RSequence[0#TKeySequence<sequence>@1:1#0, 2#RAnyName[1#[TWhitespace< >@1:9#1]TName<s>@1:10#2], "
     "3#TLPar<(>@1:11#3, 5#RAnyName[4#TName<a>@1:12#4], 6#TComma<,>@1:13#5, 8#RAnyName[7#TName<b>@1:14#6], "
     "9#TRPar<)>@1:15#7, 10#TLBrace<{>@1:16#8, 11#TRBrace<}>@1:17#9], 13#TEOF<>@1:18#10]"},
    {"definitions in any order, keywords as names",
     "sequence if(else){}material m=(\"\",0,0)",
     {},
     "23#RStart[9#RSequence[0#TKeySequence<sequence>@1:1#0, 2#RAnyName[1#[TWhitespace< >@1:9#1]TKeyIf<if>@1:10#2], "
     "3#TLPar<(>@1:12#3, 5#RAnyName[4#TKeyElse<else>@1:13#4], 6#TRPar<)>@1:17#5, 7#TLBrace<{>@1:18#6, "
     "8#TRBrace<}>@1:19#7], 21#RMaterial[10#TKeyMaterial<material>@1:20#8, "
     "12#RAnyName[11#[TWhitespace< >@1:28#9]TName<m>@1:29#10], 13#TAssign<=>@1:30#11, 14#TLPar<(>@1:31#12, "
     "15#TStringLiteral<\"\">@1:32#13, 16#TComma<,>@1:34#14, 17#TIntLiteral<0>@1:35#15, 18#TComma<,>@1:36#16, "
     "19#TIntLiteral<0>@1:37#17, 20#TRPar<)>@1:38#18], 22#TEOF<>@1:39#19]"},
    {"else binds to the innermost if",
     "sequence s(){if(a)if(b)brush()else brush()}",
     {},
     "36#RStart[34#RSequence[0#TKeySequence<sequence>@1:1#0, 2#RAnyName[1#[TWhitespace< >@1:9#1]TName<s>@1:10#2], "
     "3#TLPar<(>@1:11#3, 4#TRPar<)>@1:12#4, 5#TLBrace<{>@1:13#5, 32#RIfBlock[6#TKeyIf<if>@1:14#6, "
     "7#TLPar<(>@1:16#7, 12#RBoolOrExpr[11#RBoolAndExpr[10#RUnaryExpr[9#RAnyName[8#TName<a>@1:17#8]]]], "
     "13#TRPar<)>@1:18#9, 31#RIfBlock[14#TKeyIf<if>@1:19#10, 15#TLPar<(>@1:21#11, "
     "20#RBoolOrExpr[19#RBoolAndExpr[18#RUnaryExpr[17#RAnyName[16#TName<b>@1:22#12]]]], 21#TRPar<)>@1:23#13, "
     "25#RBrush[22#TKeyBrush<brush>@1:24#14, 23#TLPar<(>@1:29#15, 24#TRPar<)>@1:30#16], "
     "26#TKeyElse<else>@1:31#17, 30#RBrush[27#[TWhitespace< >@1:35#18]TKeyBrush<brush>@1:36#19, "
     "28#TLPar<(>@1:41#20, 29#TRPar<)>@1:42#21]]], 33#TRBrace<}>@1:43#22], 35#TEOF<>@1:44#23]"},
    {"else if chains as one nested if-block",
     "sequence s(){if(a)brush()else if(b)brush()}",
     {0, 5},
     "32#RIfBlock[6#TKeyIf<if>@1:14#6, 7#TLPar<(>@1:16#7, "
     "12#RBoolOrExpr[11#RBoolAndExpr[10#RUnaryExpr[9#RAnyName[8#TName<a>@1:17#8]]]], 13#TRPar<)>@1:18#9, "
     "17#RBrush[14#TKeyBrush<brush>@1:19#10, 15#TLPar<(>@1:24#11, 16#TRPar<)>@1:25#12], "
     "18#TKeyElse<else>@1:26#13, 31#RIfBlock[19#[TWhitespace< >@1:30#14]TKeyIf<if>@1:31#15, 20#TLPar<(>@1:33#16, "
     "25#RBoolOrExpr[24#RBoolAndExpr[23#RUnaryExpr[22#RAnyName[21#TName<b>@1:34#17]]]], 26#TRPar<)>@1:35#18, "
     "30#RBrush[27#TKeyBrush<brush>@1:36#19, 28#TLPar<(>@1:41#20, 29#TRPar<)>@1:42#21]]]"},
    {"braced branches keep their braces",
     "sequence s(){if(a){brush()if(b)brush()}else{}}",
     {0, 5},
     "36#RIfBlock[6#TKeyIf<if>@1:14#6, 7#TLPar<(>@1:16#7, "
     "12#RBoolOrExpr[11#RBoolAndExpr[10#RUnaryExpr[9#RAnyName[8#TName<a>@1:17#8]]]], 13#TRPar<)>@1:18#9, "
     "14#TLBrace<{>@1:19#10, 18#RBrush[15#TKeyBrush<brush>@1:20#11, 16#TLPar<(>@1:25#12, 17#TRPar<)>@1:26#13], "
     "31#RIfBlock[19#TKeyIf<if>@1:27#14, 20#TLPar<(>@1:29#15, "
     "25#RBoolOrExpr[24#RBoolAndExpr[23#RUnaryExpr[22#RAnyName[21#TName<b>@1:30#16]]]], 26#TRPar<)>@1:31#17, "
     "30#RBrush[27#TKeyBrush<brush>@1:32#18, 28#TLPar<(>@1:37#19, 29#TRPar<)>@1:38#20]], 32#TRBrace<}>@1:39#21, "
     "33#TKeyElse<else>@1:40#22, 34#TLBrace<{>@1:44#23, 35#TRBrace<}>@1:45#24]"},
    {"conditions: or of ands of possibly negated names",
     "sequence s(){if(!x&&b||c)brush()}",
     {0, 5, 2},
     "22#RBoolOrExpr[16#RBoolAndExpr[11#RUnaryExpr[8#TExclamation<!>@1:17#8, 10#RAnyName[9#TKeyX<x>@1:18#9]], "
     "12#TDoubleAnd<&&>@1:19#10, 15#RUnaryExpr[14#RAnyName[13#TName<b>@1:21#11]]], 17#TDoublePipe<||>@1:22#12, "
     "21#RBoolAndExpr[20#RUnaryExpr[19#RAnyName[18#TName<c>@1:24#13]]]]"},
    {"brush with planes; signs are tokens of their own",
     "sequence s(){brush(B p0(-1,+2,3.5)T)}",
     {0, 5},
     "25#RBrush[6#TKeyBrush<brush>@1:14#6, 7#TLPar<(>@1:19#7, 21#RPlane[8#TKeyB<B>@1:20#8, "
     "20#RPlaneDetail[9#[TWhitespace< >@1:21#9]TKeyP0<p0>@1:22#10, 19#RVec3[10#TLPar<(>@1:24#11, "
     "11#TMinus<->@1:25#12, 12#TIntLiteral<1>@1:26#13, 13#TComma<,>@1:27#14, 14#TPlus<+>@1:28#15, "
     "15#TIntLiteral<2>@1:29#16, 16#TComma<,>@1:30#17, 17#TFloatLiteral<3.5>@1:31#18, 18#TRPar<)>@1:34#19]]], "
     "23#RPlane[22#TKeyT<T>@1:35#20], 24#TRPar<)>@1:36#21]"},
    {"plane details of every operand form",
     "sequence s(){brush(N mUAdd(-x+2y-0.5z)uv((1,0,0),(0,0,1))mat(m)mScale(2,2)mUVRotB(.5))}",
     {0, 5, 2},
     "62#RPlane[8#TKeyN<N>@1:20#8, 20#RPlaneDetail[9#[TWhitespace< >@1:21#9]TKeyMUAdd<mUAdd>@1:22#10, "
     "10#TLPar<(>@1:27#11, 11#TMinus<->@1:28#12, 12#TKeyX<x>@1:29#13, 13#TPlus<+>@1:30#14, "
     "14#TIntLiteral<2>@1:31#15, 15#TKeyY<y>@1:32#16, 16#TMinus<->@1:33#17, 17#TFloatLiteral<0.5>@1:34#18, "
     "18#TKeyZ<z>@1:37#19, 19#TRPar<)>@1:38#20], 41#RPlaneDetail[21#TKeyUV<uv>@1:39#21, 22#TLPar<(>@1:41#22, "
     "30#RVec3[23#TLPar<(>@1:42#23, 24#TIntLiteral<1>@1:43#24, 25#TComma<,>@1:44#25, 26#TIntLiteral<0>@1:45#26, "
     "27#TComma<,>@1:46#27, 28#TIntLiteral<0>@1:47#28, 29#TRPar<)>@1:48#29], 31#TComma<,>@1:49#30, "
     "39#RVec3[32#TLPar<(>@1:50#31, 33#TIntLiteral<0>@1:51#32, 34#TComma<,>@1:52#33, 35#TIntLiteral<0>@1:53#34, "
     "36#TComma<,>@1:54#35, 37#TIntLiteral<1>@1:55#36, 38#TRPar<)>@1:56#37], 40#TRPar<)>@1:57#38], "
     "47#RPlaneDetail[42#TKeyMat<mat>@1:58#39, 43#TLPar<(>@1:61#40, 45#RAnyName[44#TName<m>@1:62#41], "
     "46#TRPar<)>@1:63#42], 55#RPlaneDetail[48#TKeyMScale<mScale>@1:64#43, 54#RVec2[49#TLPar<(>@1:70#44, "
     "50#TIntLiteral<2>@1:71#45, 51#TComma<,>@1:72#46, 52#TIntLiteral<2>@1:73#47, 53#TRPar<)>@1:74#48]], "
     "61#RPlaneDetail[56#TKeyMUVRotB<mUVRotB>@1:75#49, 60#RVec1[57#TLPar<(>@1:82#50, "
     "58#TFloatLiteral<.5>@1:83#51, 59#TRPar<)>@1:85#52]]]"},
};

// With an empty path the whole text goes through dumpPartsTree; otherwise the text is parsed and
// the path is walked from the root.
TEST(PartsParser, TextsParseIntoTheirTrees) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.name);
        std::u32string dump;
        if (c.path.empty()) {
            dump = dumpPartsTree(fromUtf8(c.text));
        } else {
            const PartsTree root = parseParts(fromUtf8(c.text));
            PartsNode node = root.root();
            for (std::size_t index : c.path) {
                // ASSERT stops this test at a path that leaves the tree instead of indexing past
                // ruleChildren.
                ASSERT_LT(index, node.ruleChildren().size());
                node = node.ruleChildren()[index];
            }
            // The subtree is rendered with the same formatter as the full dump, and its node
            // numbers stay those of the whole tree: the if-block at {0, 5} starts with "6#TKeyIf".
            dump = base::render(base::showParseTree<TokenType, RuleType>(tokenTypeText, ruleTypeText, node.record()));
        }
        // The dump is compared in UTF-8 so a failure prints the two strings directly.
        EXPECT_EQ(toUtf8(dump), c.tree);
    }
}

// A text the parser must reject and the exact message it must raise.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

// Messages have the form "Line L, char C:" followed by "No token match" for a character no matcher
// accepts or "No rule match including this" for a token the grammar cannot take. Several rows
// expect a syntax error to be reported even when an unmatchable character comes after it, lines
// later included.
const ErrorCase kErrorCases[] = {
    {"unmatchable character", "// a\n\n    #", "Line 3, char 5: No token match"},
    {"first token already wrong", "brush ( )", "Line 1, char 1: No rule match including this"},
    {"keywords keep their case", "Material m=(\"t\",1,2)", "Line 1, char 1: No rule match including this"},
    {"error at the token where the vector gave up", "sequence s ( ) { brush ( B p0 ( 1 , 2 ) ) }",
     "Line 1, char 39: No rule match including this"},
    {"a syntax error wins over a later lexical one", "material m ( #",
     "Line 1, char 12: No rule match including this"},
    {"a syntax error wins over a lexical one lines later",
     "sequence s(){\n  brush(B p0(1,2,3) mat())\n}\n\n\n\n\n\n#", "Line 2, char 25: No rule match including this"},
    {"a lexical error inside the parsed part", "sequence s(){brush(B p0(.,1,2))}", "Line 1, char 25: No token match"},
    {"parameter list ending with a comma", "sequence s ( a , ) { }",
     "Line 1, char 18: No rule match including this"},
    {"uv vectors need their own parentheses", "sequence s(){brush(B uv ( 1 , 0 , 0 ))}",
     "Line 1, char 27: No rule match including this"},
    {"later axis terms need a sign", "sequence s(){brush(B mUAdd ( - x + 2 y z ))}",
     "Line 1, char 40: No rule match including this"},
    {"one negation only", "sequence s(){if(!!a)brush()}", "Line 1, char 18: No rule match including this"},
    {"or needs a right operand", "sequence s(){if(a||)brush()}", "Line 1, char 20: No rule match including this"},
    {"else needs a branch of its own", "sequence s(){if(a)else brush()}",
     "Line 1, char 19: No rule match including this"},
    {"no separators between planes", "sequence s(){brush(B,T)}", "Line 1, char 21: No rule match including this"},
    {"material integers must be integers", "material m=(\"t\",1.0,2)",
     "Line 1, char 17: No rule match including this"},
    {"unescaped apostrophe in a string", "material m=(\"it's\",1,2)", "Line 1, char 13: No token match"},
    {"unterminated block comment", "/* never closed", "Line 1, char 1: No token match"},
    {"text ending inside a construct", "sequence s(", "Line 1, char 12: No rule match including this"},
    {"text ending after a line end", "sequence s(){\n", "Line 2, char 1: No rule match including this"},
};

// fatalText runs the lambda and returns the text of the fatal error it raises, so the message is
// compared whole, position included.
TEST(PartsParser, RejectedTextsNameTheFirstProblem) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { parseParts(fromUtf8(c.text)); }), c.message);
    }
}

// The token dumps: first match wins, not the longest one.
struct TokensCase {
    // Each row is tokenized alone, with no parser involved.
    const char* text;
    // When tokenizing fails the expected string is the error message, so both outcomes share one
    // column.
    const char* tokens; // the dump, or the error message
};

// First match wins: "0123" gives TIntLiteral "0" then "123", because the integer matcher stops
// after a lone 0; "1e05" gives TFloatLiteral "1e0" and then TIntLiteral "5", because the exponent
// takes no leading zero.
const TokensCase kTokensCases[] = {
    {"0123", "[TIntLiteral<0>@1:1#0, TIntLiteral<123>@1:2#1, TEOF<>@1:5#2]"},
    {"1e05", "[TFloatLiteral<1e0>@1:1#0, TIntLiteral<5>@1:4#1, TEOF<>@1:5#2]"},
    {"00e5", "[TIntLiteral<0>@1:1#0, TFloatLiteral<0e5>@1:2#1, TEOF<>@1:5#2]"},
    {"1.5e+-3",
     "[TFloatLiteral<1.5>@1:1#0, TName<e>@1:4#1, TPlus<+>@1:5#2, TMinus<->@1:6#3, TIntLiteral<3>@1:7#4, "
     "TEOF<>@1:8#5]"},
    {"1.2.3", "[TFloatLiteral<1.2>@1:1#0, TFloatLiteral<.3>@1:4#1, TEOF<>@1:6#2]"},
    {"3.x", "[TFloatLiteral<3.>@1:1#0, TKeyX<x>@1:3#1, TEOF<>@1:4#2]"},
    {"a&&b||!c",
     "[TName<a>@1:1#0, TDoubleAnd<&&>@1:2#1, TName<b>@1:4#2, TDoublePipe<||>@1:5#3, TExclamation<!>@1:7#4, "
     "TName<c>@1:8#5, TEOF<>@1:9#6]"},
    {"==+1", "[TAssign<=>@1:1#0, TAssign<=>@1:2#1, TPlus<+>@1:3#2, TIntLiteral<1>@1:4#3, TEOF<>@1:5#4]"},
    {"{}", "[TLBrace<{>@1:1#0, TRBrace<}>@1:2#1, TEOF<>@1:3#2]"},
    {"//*x*/\ny", "[[TSingleLineComment<//*x*/\n>@1:1#0]TKeyY<y>@2:1#1, TEOF<>@2:2#2]"},
    {"B\tb\r\nW",
     "[TKeyB<B>@1:1#0, [TWhitespace<\t>@1:2#1]TName<b>@1:3#2, [TWhitespace<\r\n>@1:4#3]TKeyW<W>@2:1#4, "
     "TEOF<>@2:2#5]"},
    {"\"a\\\"b\" \"if\"",
     "[TStringLiteral<\"a\\\"b\">@1:1#0, [TWhitespace< >@1:7#1]TStringLiteral<\"if\">@1:8#2, TEOF<>@1:12#3]"},
    {"\"\u00e9\"z", "[TStringLiteral<\"\u00e9\">@1:1#0, TKeyZ<z>@1:4#1, TEOF<>@1:5#2]"},
    {"&&&", "Line 1, char 3: No token match"},
    {"a|b", "Line 1, char 2: No token match"},
    {".e5", "Line 1, char 1: No token match"},
    {"/* /* */ */", "Line 1, char 10: No token match"},
    {"\"it's\"", "Line 1, char 1: No token match"},
    {"ab\u00e9", "Line 1, char 3: No token match"},
    {"\f", "Line 1, char 1: No token match"},
};

// printPartsTokens either returns the dump or throws FatalError; catching it lets the message be
// compared in the same way as the dump.
TEST(PartsParser, TokenDumpsShowWhatTheMatchersMake) {
    for (const TokensCase& c : kTokensCases) {
        SCOPED_TRACE(c.text);
        std::string got;
        try {
            got = toUtf8(printPartsTokens(fromUtf8(c.text)));
        } catch (const FatalError& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.tokens);
    }
}

// On "a # b" the lenient dump ends at '#': the whitespace before it becomes the prefix of TEOF at
// column 3, and "b" never appears.
TEST(PartsParser, LenientTokenDumpStopsWhereNothingMatches) {
    EXPECT_EQ(toUtf8(printPartsTokensLenient(U"a # b")), "[TName<a>@1:1#0, [TWhitespace< >@1:2#1]TEOF<>@1:3#2]");
    EXPECT_EQ(toUtf8(printPartsTokensLenient(U"a b")),
              "[TName<a>@1:1#0, [TWhitespace< >@1:2#1]TName<b>@1:3#2, TEOF<>@1:4#3]");
    // "x#" gives two tokens, the name and TEOF, since tokenizing stops at '#'.
    EXPECT_EQ(tokenizePartsLenient(U"x#").size(), 2u);
    // The strict tokenizer also ends its vector with TEOF.
    EXPECT_EQ(tokenizeParts(U"x y").back().tokType, TT::TEOF);
}

// Long lists of brushes and of definitions run in their rules' own loops: a
// small stack is enough.
TEST(PartsParser, LongBrushListsParseOnASmallStack) {
    // 20000 brushes and a 256 KiB stack; the test expects a parse whose stack use grows with this
    // count to run out of that stack.
    const int brushes = 20000;
    testing::runOnSmallStack(256 * 1024, [&] {
        const PartsTree root = parseParts(fromUtf8("sequence s(){" + repeat("brush(B)", brushes) + "}"));
        // The root holds the sequence and the TEOF token.
        ASSERT_EQ(root.ruleChildren().size(), 2u);
        const PartsNode sequence = root.ruleChildren()[0];
        // The sequence's children are "sequence", its name, "(", ")", "{", each brush and "}", so
        // 6 more than the brush count; the brushes sit at indices 5 through brushes + 4.
        ASSERT_EQ(sequence.ruleChildren().size(), static_cast<std::size_t>(brushes) + 6);
        EXPECT_EQ(sequence.ruleChildren()[5].ruleType(), RT::RBrush);
        EXPECT_EQ(sequence.ruleChildren()[brushes + 4].ruleType(), RT::RBrush);
        EXPECT_EQ(sequence.ruleChildren()[brushes + 5].tokToken().tokType, TT::TRBrace);
    });
}

TEST(PartsParser, ManyTopLevelDefinitionsParse) {
    // Each repetition adds a material and a sequence, so the root has 2 * definitions definitions
    // plus TEOF, and the last sequence is at index 2 * definitions - 1.
    const int definitions = 20000;
    testing::runOnSmallStack(256 * 1024, [&] {
        const PartsTree root = parseParts(fromUtf8(repeat("material m=(\"t\",1,2)sequence s(){}", definitions)));
        ASSERT_EQ(root.ruleChildren().size(), static_cast<std::size_t>(2 * definitions) + 1);
        EXPECT_EQ(root.ruleChildren()[2 * definitions - 1].ruleType(), RT::RSequence);
    });
}

// Nothing bounds the nesting of if-blocks, braced or not, nor the length of
// an "else if" chain, each link of which nests one level deeper; the parse
// keeps its own stack, so a small thread stack is enough.
TEST(PartsParser, DeeplyNestedIfBlocksParseOnASmallStack) {
    // Depth 20000 on a 256 KiB stack, as in the brush test above.
    const int depth = 20000;
    struct Case {
        const char* name;
        std::string text;
        // The if-block's children are "if", "(", the condition, ")" and then the branch: unbraced,
        // the inner if is child 4; braced, "{" comes first, making it 5; in an else-if chain, the
        // brush and "else" come first, making it 6.
        std::size_t branch; // where an if-block keeps its inner if-block
    };
    const Case cases[] = {
        {"unbraced", "sequence s(){" + repeat("if(a)", depth) + "brush()}", 4},
        {"braced", "sequence s(){" + repeat("if(a){", depth) + "brush()" + repeat("}", depth) + "}", 5},
        {"else-if chain", "sequence s(){if(a)brush()" + repeat("else if(a)brush()", depth - 1) + "}", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::runOnSmallStack(256 * 1024, [&] {
            const PartsTree root = parseParts(fromUtf8(c.text));
            // Child 0 of the root is the sequence, and its child 5 is the outermost if-block.
            PartsNode node = root.ruleChildren()[0].ruleChildren()[5];
            int levels = 0;
            // Each RIfBlock on the path counts as one level; the walk ends at the first node that
            // is not an if-block, such as the brush in the unbraced case.
            while (node.isRuleNode() && node.ruleType() == RT::RIfBlock) {
                ++levels;
                const auto children = node.ruleChildren();
                // The last link of an else-if chain has no else, so it has only 5 children and no
                // index 6; the walk stops there after counting it.
                if (children.size() <= c.branch) {
                    break;
                }
                node = children[c.branch];
            }
            // Every case must show exactly depth levels: for the chain, the first if plus depth -
            // 1 "else if" links.
            EXPECT_EQ(levels, depth);
        });
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick

namespace tarnwick::parsing::tarnwick {
namespace {

// The compact tokenizer asks only the matchers that can accept the first
// character; it must answer exactly as the whole ordered list does.
TEST(PartsLexer, FirstCharacterDispatchAgreesWithTheOrderedMatchers) {
    // Every ASCII code point is tried as a first character, plus é, a CJK character, a character
    // outside the BMP and U+FEFF.
    std::vector<char32_t> firsts;
    for (char32_t c = 0; c < 128; ++c) {
        firsts.push_back(c);
    }
    for (char32_t c : {U'\u00e9', U'\u4e2d', U'\U0001F600', char32_t{0xFEFF}}) {
        firsts.push_back(c);
    }
    const std::u32string tails[] = {U"",  U"a",   U"1",  U".5e3", U"x1.2", U"/ c */", U"* c */", U"/", U"\"",
                                    U"x\"", U" ", U"\n", U"&",    U"|",    U"e+7",    U"\\\"",   U"0", U"-1"};
    for (const char32_t first : firsts) {
        for (const std::u32string& tail : tails) {
            const std::u32string text = std::u32string(1, first) + tail;
            SCOPED_TRACE(toUtf8(text));
            // The fast path returns a TokenMatch with length 0 when nothing matches, while
            // findFirstMatch returns an empty optional; the length comparison treats these as the
            // same answer.
            const base::TokenMatch<TokenType> fast = firstPartsMatch(text);
            const std::optional<base::TokenMatch<TokenType>> slow = base::findFirstMatch(partsMatchers(), text);
            ASSERT_EQ(fast.length, slow ? slow->length : 0);
            // The type is compared only when the ordered list matched, since this test does not
            // require any particular type from the fast path when nothing matches.
            if (slow) {
                EXPECT_EQ(fast.type, slow->type);
            }
        }
    }
}

// Tokens, prefixes, positions, indices and errors as the general tokenizer
// gives them with the language's matchers and callbacks.
TEST(PartsLexer, CompactTokensEqualTheGeneralTokenizers) {
    // The texts include a line comment at the end, CR LF, non-ASCII text, an unmatchable '#' and
    // an unterminated block comment, so error paths are compared too.
    const char* texts[] = {
        "",
        "material m = (\"a\\\"b\", 512, 256) // tail",
        "sequence s(a, b) {\r\n  if (a && !b || c) brush(B p0(1, -2.5, 3e2) mat(m)) else { }\n}\n",
        "/* c */ brush(T mUAdd(1x + .5z - y)) \t\u00e9",
        "sequence s() { # }",
        "/* unterminated",
    };
    for (const char* utf8 : texts) {
        SCOPED_TRACE(utf8);
        const std::u32string text = fromUtf8(utf8);
        // The general tokenizer is given the same ignorable test, keyword callback, end type and
        // ordered matchers that the compact tokenizer must reproduce.
        const auto general = [&] {
            return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, partsMatchers(), text).all();
        };
        // fatalText returns "(no error)" when nothing is raised, so the messages of failing texts
        // must match exactly and the token vectors are compared only for texts that tokenize.
        const std::string generalError = fatalText([&] { (void)general(); });
        EXPECT_EQ(fatalText([&] { (void)tokenizeParts(text); }), generalError);
        if (generalError == "(no error)") {
            EXPECT_EQ(tokenizeParts(text), general());
        }
        // The lenient tokenizers are compared on every text, erroneous ones included, since they
        // stop at the bad character instead of raising.
        EXPECT_EQ(tokenizePartsLenient(text),
                  base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, partsMatchers(), text)
                      .all());
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
