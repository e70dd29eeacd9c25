/*
 * Tests the config parser by rendering each tree through shape and comparing the string with an
 * expected one. The tests pin the grammar's size, check accepted texts tree by tree, and check
 * rejected texts by the exact FatalError message read through fatalText. The dump functions are
 * checked in their own formats, which add each token's line, column and index.
 */
#include "Parsing/ConfigFile/Parser.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Parsing/ConfigFile/Grammar.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::configfile {
namespace {

// Node number, then the rule with its children or the token type and image.
std::string shape(const ConfigNode& node) {
    // Tokens show type and image; rule nodes list their children recursively, joined by commas
    // with no space, unlike the ", " of dumpConfigTree.
    std::string out = std::to_string(node.nodeNumber()) + "#";
    if (node.isTokenNode()) {
        return out + std::string(base::enumName(node.tokToken().tokType)) + "<" + toUtf8(node.tokToken().tokImage) +
               ">";
    }
    out += std::string(base::enumName(node.ruleType())) + "[";
    const auto& children = node.ruleChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += shape(children[i]);
    }
    return out + "]";
}

TEST(ConfigGrammar, HasSevenRulesOfFiftyFiveStatesAndEightySevenItems) {
    const ConfigGrammar& grammar = configGrammar();
    // Rules are indexed by RuleType ordinal, as the REntry lookup shows; each rule is a list of
    // states, each state a list of items.
    ASSERT_EQ(grammar.size(), 7U);
    std::size_t states = 0;
    std::size_t items = 0;
    for (const auto& rule : grammar) {
        states += rule.size();
        for (const auto& state : rule) {
            items += state.size();
        }
    }
    EXPECT_EQ(states, 55U);
    EXPECT_EQ(items, 87U);
    EXPECT_EQ(grammar[base::fromEnum(RuleType::REntry)].size(), 25U);
}

// Each token takes the next number as it is reached, and a rule node only after all its children,
// so TEOF is 8 and RStart is last at 9.
TEST(ConfigParser, BuildsTheTreeInPostOrder) {
    EXPECT_EQ(shape(parseConfig(U"int a = 5;")),
              "9#RStart[7#REntry[0#TKeyInt<int>,3#RAnyName[2#RAnyNamePart[1#TName<a>]],4#TAssign<=>,"
              "5#TIntLiteral<5>,6#TSemicolon<;>],8#TEOF<>]");
}

TEST(ConfigParser, AcceptsTheLanguage) {
    struct Case {
        const char32_t* text;
        std::string tree;
    };
    // Comments and whitespace leave no nodes, so such texts give a lone TEOF. The keyword float
    // stays a TKeyFloat token but may serve as a name part.
    const Case cases[] = {
        {U"", "1#RStart[0#TEOF<>]"},
        {U" // only\n/* comments */ ", "1#RStart[0#TEOF<>]"},
        {U"int float = 1;",
         "9#RStart[7#REntry[0#TKeyInt<int>,3#RAnyName[2#RAnyNamePart[1#TKeyFloat<float>]],4#TAssign<=>,"
         "5#TIntLiteral<1>,6#TSemicolon<;>],8#TEOF<>]"},
        {U"a.b { }",
         "10#RStart[8#RScope[5#RAnyName[1#RAnyNamePart[0#TName<a>],2#TPeriod<.>,4#RAnyNamePart[3#TName<b>]],"
         "6#TLBrace<{>,7#TRBrace<}>],9#TEOF<>]"},
        {U"strings [ ];", "6#RStart[4#REntry[0#TKeyStrings<strings>,1#TLBracket<[>,2#TRBracket<]>,3#TSemicolon<;>],"
                          "5#TEOF<>]"},
        {U"rgba c = vec4(1, .5, -0, 1e0);",
         "19#RStart[17#REntry[0#TKeyRGBA<rgba>,3#RAnyName[2#RAnyNamePart[1#TName<c>]],4#TAssign<=>,"
         "15#RVec4[5#TKeyVec4<vec4>,6#TLPar<(>,7#TIntLiteral<1>,8#TComma<,>,9#TFloatLiteral<.5>,10#TComma<,>,"
         "11#TIntLiteral<-0>,12#TComma<,>,13#TFloatLiteral<1e0>,14#TRPar<)>],16#TSemicolon<;>],18#TEOF<>]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(shape(parseConfig(c.text)), c.tree);
    }
}

TEST(ConfigParser, AcceptsEveryEntryKindAndKeywordNames) {
    const char32_t* texts[] = {
        U"int { bool b = true; }",
        U"float f = 1; double d = 2; float g = -1.5e3;",
        U"long l = 0x10; string s = \"a\"; string t = \\\"(x)\";",
        U"vec3 v = vec3(1, 2, 3); rgb c = vec3(0, 0.5, 1.);",
        U"strings [ a : \"x\" b.c : \"y\" ];",
        U"a { b { } c.d { int e = 1; } }",
        U"bool.int.vec4 { string true = \"x\"; }",
    };
    for (const char32_t* text : texts) {
        SCOPED_TRACE(toUtf8(text));
        // Only the root's rule type is checked here.
        EXPECT_EQ(parseConfig(text).ruleType(), RuleType::RStart);
    }
}

// The parser asks for tokens one by one, so the first error in the text
// wins; a failed parse reports the farthest token that any attempt reached.
TEST(ConfigParser, ReportsTheEarliestErrorAtTheFarthestToken) {
    struct Case {
        const char32_t* text;
        std::string message;
    };
    // Chars count from 1. "bool b = 1; #" fails at char 10 on the rule before '#' is tokenized,
    // while an unclosed block comment fails tokenizing at its own start, char 12.
    const Case cases[] = {
        {U"int i = 1.5;", "Line 1, char 9: No rule match including this"},
        {U"bool b = 1;", "Line 1, char 10: No rule match including this"},
        {U"int i = 1e5;", "Line 1, char 9: No rule match including this"},
        {U"vec4 v = vec4(1, 2, 3, 4);", "Line 1, char 6: No rule match including this"},
        {U"rgb c = vec4(1, 2, 3, 4);", "Line 1, char 9: No rule match including this"},
        {U"strings [ a : \"x\", b : \"y\" ];", "Line 1, char 18: No rule match including this"},
        {U"strings s [ a : \"x\" ];", "Line 1, char 9: No rule match including this"},
        {U"{ int x = 1; }", "Line 1, char 1: No rule match including this"},
        {U"a { int x = 1;", "Line 1, char 15: No rule match including this"},
        {U"a { } }", "Line 1, char 7: No rule match including this"},
        {U"a..b { }", "Line 1, char 3: No rule match including this"},
        {U"a. { }", "Line 1, char 4: No rule match including this"},
        {U"a.5 { }", "Line 1, char 2: No rule match including this"},
        {U"int x = 5", "Line 1, char 10: No rule match including this"},
        {U"int x = 5;\n}", "Line 2, char 1: No rule match including this"},
        {U"true x = 1;", "Line 1, char 6: No rule match including this"},
        {U"a { b { int c = 1; } int d = x; }", "Line 1, char 30: No rule match including this"},
        {U"bool b = 1; #", "Line 1, char 10: No rule match including this"},
        {U"# bool b = 1;", "Line 1, char 1: No token match"},
        {U"int x = 5;\nint y = @;", "Line 2, char 9: No token match"},
        {U"int x = 5; /* open", "Line 1, char 12: No token match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(fatalText([&] { parseConfig(c.text); }), c.message);
    }
}

TEST(ConfigParser, GivesEqualTreesForEqualTexts) {
    const std::u32string text = U"a { int b = 1; } strings [ c : \"d\" ];";
    // Numbering restarts at 0 for each parse, so both trees render alike.
    EXPECT_EQ(shape(parseConfig(text)), shape(parseConfig(text)));
}

TEST(ConfigDumps, PrintTokensWithTheirPrefixesAndPositions) {
    // Ignorable tokens print in brackets before the token they precede and take an index, so b is
    // #2. The lenient printer stops at '#' and puts TEOF at column 3 instead of throwing.
    EXPECT_EQ(toUtf8(base::render(printConfigTokens(U"bool b"))),
              "[TKeyBool<bool>@1:1#0, [TWhitespace< >@1:5#1]TName<b>@1:6#2, TEOF<>@1:7#3]");
    EXPECT_EQ(toUtf8(base::render(printConfigTokens(U""))), "[TEOF<>@1:1#0]");
    EXPECT_EQ(fatalText([] { printConfigTokens(U"a #"); }), "Line 1, char 3: No token match");
    EXPECT_EQ(toUtf8(base::render(printConfigTokensLenient(U"a #"))),
              "[TName<a>@1:1#0, [TWhitespace< >@1:2#1]TEOF<>@1:3#2]");
    EXPECT_EQ(toUtf8(base::render(showConfigToken(base::makeSimpleToken(TokenType::TKeyRGBA, U"rgba", 2, 3, 4)))),
              "TKeyRGBA<rgba>@2:3#4");
}

TEST(ConfigDumps, PrintsTheTreeOfAText) {
    EXPECT_EQ(toUtf8(base::render(dumpConfigTree(U"s{}"))),
              "7#RStart[5#RScope[2#RAnyName[1#RAnyNamePart[0#TName<s>@1:1#0]], 3#TLBrace<{>@1:2#1, "
              "4#TRBrace<}>@1:3#2], 6#TEOF<>@1:4#3]");
    // The missing '}' is reported at char 3, just past the text's end.
    EXPECT_EQ(fatalText([] { dumpConfigTree(U"s{"); }), "Line 1, char 3: No rule match including this");
}

} // namespace
} // namespace tarnwick::parsing::configfile
