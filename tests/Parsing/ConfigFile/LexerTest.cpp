/*
 * Tests the configuration lexer: keyword retyping of names, which token kinds are skipped, how the
 * ordered matchers split texts, how skipped tokens ride in the next token's prefix with positions
 * and indices, lexical errors and lenient lexing. The later tests hold the compact tokenizer,
 * tokenizeConfig and firstConfigMatch, against the general lexTokens and findFirstMatch over
 * configMatchers, which serve as the reference.
 */
#include "Parsing/ConfigFile/Lexer.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Parsing/ConfigFile/Parser.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::configfile {
namespace {

using T = TokenType;

// A token reduced to type and image, so expectations can be written without positions or prefixes.
struct Tok {
    T type;
    std::u32string image;
};

// Lists only the delivered tokens; skipped ones are inside prefixes and do not appear.
std::vector<Tok> kept(const std::u32string& text) {
    std::vector<Tok> out;
    for (const ConfigToken& t : tokenizeConfig(text).all()) {
        out.push_back({t.tokType, t.tokImage});
    }
    return out;
}

// Turns tokens into one string such as "TName<a> TEOF<> ", so a mismatch shows every token in the
// failure message.
std::string describe(const std::vector<Tok>& tokens) {
    std::string out;
    for (const Tok& t : tokens) {
        out += std::string(base::enumName(t.type)) + "<" + toUtf8(t.image) + "> ";
    }
    return out;
}

TEST(ConfigLexer, OnlyNamesThatAreWholeKeywordsAreRetyped) {
    struct Case {
        const char32_t* text;
        T type;
    };
    // Matching is exact and case-sensitive: "Int", "INT" and "True" stay names, as do keywords
    // with added characters such as "ints" or "vec3a".
    const Case cases[] = {
        {U"int", T::TKeyInt},       {U"Int", T::TName},         {U"INT", T::TName},
        {U"ints", T::TName},        {U"int3", T::TName},        {U"true", T::TKeyTrue},
        {U"false", T::TKeyFalse},   {U"True", T::TName},        {U"strings", T::TKeyStrings},
        {U"string", T::TKeyString}, {U"vec3a", T::TName},       {U"vec4", T::TKeyVec4},
        {U"rgba", T::TKeyRGBA},     {U"bool", T::TKeyBool},     {U"double", T::TKeyDouble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        // Retyping must keep the token simple and leave its image, line, column and index as they
        // were.
        const ConfigToken simple = base::makeSimpleToken(T::TName, std::u32string(c.text), 3, 4, 5);
        const ConfigToken retyped = applyKeywords(simple);
        EXPECT_EQ(retyped.tokType, c.type);
        EXPECT_TRUE(retyped.isSimpleToken());
        EXPECT_EQ(retyped.tokImage, c.text);
        EXPECT_EQ(retyped.tokLine, 3);
        EXPECT_EQ(retyped.tokColumn, 4);
        EXPECT_EQ(retyped.tokIndex, 5);

        // The same check on a full token, whose prefix must pass through unchanged.
        const std::vector<ConfigToken> prefix = {base::makeSimpleToken(T::TWhitespace, U" ", 3, 3, 4)};
        const ConfigToken full = applyKeywords(base::makeToken(prefix, T::TName, std::u32string(c.text), 3, 4, 5));
        EXPECT_EQ(full.tokType, c.type);
        EXPECT_EQ(full.tokPrefix(), prefix);
    }
}

TEST(ConfigLexer, KeywordTextsOfOtherTokenTypesStay) {
    // Only names are retyped; a string literal whose image is "int" comes back equal.
    const ConfigToken s = base::makeToken<T>({}, T::TStringLiteral, U"int", 1, 1, 0);
    EXPECT_EQ(applyKeywords(s), s);
    EXPECT_EQ(keywordTable().size(), 13U);
}

TEST(ConfigLexer, OnlyCommentsAndWhitespaceAreSkipped) {
    // Over the values enumFrom gives starting at TSingleLineComment, only the two comment kinds
    // and whitespace are ignorable, whatever the image.
    for (const T t : base::enumFrom(T::TSingleLineComment)) {
        SCOPED_TRACE(std::string(base::enumName(t)));
        const bool skipped = t == T::TSingleLineComment || t == T::TMultiLineComment || t == T::TWhitespace;
        EXPECT_EQ(isIgnorable(base::makeSimpleToken(t, U"", 1, 1, 0)), skipped);
    }
    EXPECT_EQ(configMatchers().size(), 18U);
}

TEST(ConfigLexer, MatcherOrderDecidesTheTokens) {
    struct Case {
        const char32_t* text;
        std::vector<Tok> want;
    };
    // Cases where matcher order decides the split: in "a.5" a period before a digit starts a float
    // rather than a TPeriod; in "1-2.5" the sign joins the number after it; in "007" a zero ends
    // an integer at once, giving three literals; in "a//b" the comment takes the rest of the text.
    const Case cases[] = {
        {U"", {{T::TEOF, U""}}},
        {U"bool b = true;",
         {{T::TKeyBool, U"bool"},
          {T::TName, U"b"},
          {T::TAssign, U"="},
          {T::TKeyTrue, U"true"},
          {T::TSemicolon, U";"},
          {T::TEOF, U""}}},
        {U"a.int", {{T::TName, U"a"}, {T::TPeriod, U"."}, {T::TKeyInt, U"int"}, {T::TEOF, U""}}},
        {U"strings", {{T::TKeyStrings, U"strings"}, {T::TEOF, U""}}},
        {U"a//b", {{T::TName, U"a"}, {T::TEOF, U""}}},
        {U"a.b", {{T::TName, U"a"}, {T::TPeriod, U"."}, {T::TName, U"b"}, {T::TEOF, U""}}},
        {U"a.5", {{T::TName, U"a"}, {T::TFloatLiteral, U".5"}, {T::TEOF, U""}}},
        {U"x = -1.5;", {{T::TName, U"x"}, {T::TAssign, U"="}, {T::TFloatLiteral, U"-1.5"}, {T::TSemicolon, U";"},
                        {T::TEOF, U""}}},
        {U"1-2.5", {{T::TIntLiteral, U"1"}, {T::TFloatLiteral, U"-2.5"}, {T::TEOF, U""}}},
        {U"123abc", {{T::TIntLiteral, U"123"}, {T::TName, U"abc"}, {T::TEOF, U""}}},
        {U"007", {{T::TIntLiteral, U"0"}, {T::TIntLiteral, U"0"}, {T::TIntLiteral, U"7"}, {T::TEOF, U""}}},
        {U"0x1F.5", {{T::TIntLiteral, U"0x1F"}, {T::TFloatLiteral, U".5"}, {T::TEOF, U""}}},
        {U"1e5e", {{T::TFloatLiteral, U"1e5"}, {T::TName, U"e"}, {T::TEOF, U""}}},
        {U"==", {{T::TAssign, U"="}, {T::TAssign, U"="}, {T::TEOF, U""}}},
        {U"\"a//b\"/**/\\\"(x)\"",
         {{T::TStringLiteral, U"\"a//b\""}, {T::TStringLiteral, U"\\\"(x)\""}, {T::TEOF, U""}}},
        {U"{[(,:;)]}", {{T::TLBrace, U"{"}, {T::TLBracket, U"["}, {T::TLPar, U"("}, {T::TComma, U","},
                        {T::TColon, U":"}, {T::TSemicolon, U";"}, {T::TRPar, U")"}, {T::TRBracket, U"]"},
                        {T::TRBrace, U"}"}, {T::TEOF, U""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(describe(kept(c.text)), describe(c.want));
    }
}

TEST(ConfigLexer, SkippedTokensTravelInTheNextPrefix) {
    // Delivered tokens are bool, b, =, true, ; and the end token; each blank and comment goes into
    // the prefix of the token after it.
    const std::vector<ConfigToken> tokens = tokenizeConfig(U"bool b /* c */ = // x\r\n true;\t").all();
    ASSERT_EQ(tokens.size(), 6U);
    EXPECT_TRUE(tokens[0].tokPrefix().empty());
    ASSERT_EQ(tokens[1].tokPrefix().size(), 1U);
    EXPECT_EQ(tokens[1].tokPrefix()[0].tokImage, U" ");
    EXPECT_TRUE(tokens[1].tokPrefix()[0].isSimpleToken());

    const std::vector<ConfigToken>& beforeAssign = tokens[2].tokPrefix();
    ASSERT_EQ(beforeAssign.size(), 3U);
    EXPECT_EQ(beforeAssign[1].tokType, T::TMultiLineComment);
    EXPECT_EQ(beforeAssign[1].tokImage, U"/* c */");

    const std::vector<ConfigToken>& beforeTrue = tokens[3].tokPrefix();
    ASSERT_EQ(beforeTrue.size(), 3U);
    EXPECT_EQ(beforeTrue[1].tokType, T::TSingleLineComment);
    EXPECT_EQ(beforeTrue[1].tokImage, U"// x\r\n");
    EXPECT_EQ(beforeTrue[2].tokImage, U" ");
    EXPECT_EQ(tokens[3].tokType, T::TKeyTrue);
    EXPECT_EQ(tokens[3].tokLine, 2);
    EXPECT_EQ(tokens[3].tokColumn, 2);
    EXPECT_EQ(tokens[3].tokIndex, 10);

    ASSERT_EQ(tokens[5].tokPrefix().size(), 1U);
    EXPECT_EQ(tokens[5].tokType, T::TEOF);
    // The end token follows ';' at column 6 and the tab at column 7, and carries the tab as its
    // prefix.
    EXPECT_EQ(tokens[5].tokColumn, 8);
}

TEST(ConfigLexer, EmptyAndCommentOnlyTextsGiveOneEndToken) {
    const std::vector<ConfigToken> empty = tokenizeConfig(U"").all();
    ASSERT_EQ(empty.size(), 1U);
    EXPECT_EQ(empty[0], base::makeToken<T>({}, T::TEOF, U"", 1, 1, 0));

    const std::vector<ConfigToken> comments = tokenizeConfig(U"// a\n/* b */ \n").all();
    ASSERT_EQ(comments.size(), 1U);
    ASSERT_EQ(comments[0].tokPrefix().size(), 3U);
    EXPECT_EQ(comments[0].tokPrefix()[0].tokType, T::TSingleLineComment);
    EXPECT_EQ(comments[0].tokPrefix()[1].tokType, T::TMultiLineComment);
    EXPECT_EQ(comments[0].tokPrefix()[2].tokType, T::TWhitespace);
    EXPECT_EQ(comments[0].tokLine, 3);
    EXPECT_EQ(comments[0].tokColumn, 1);
    EXPECT_EQ(comments[0].tokIndex, 3);
}

TEST(ConfigLexer, UnmatchedCharactersAreLexicalErrors) {
    struct Case {
        const char32_t* text;
        std::string message;
    };
    const Case cases[] = {
        {U"/", "Line 1, char 1: No token match"},
        {U"a /b", "Line 1, char 3: No token match"},
        {U"-x", "Line 1, char 1: No token match"},
        {U"x = +;", "Line 1, char 5: No token match"},
        {U"/* abc", "Line 1, char 1: No token match"},
        {U"\"abc", "Line 1, char 1: No token match"},
        {U"\"a\\qb\"", "Line 1, char 1: No token match"},
        {U"a\n\f", "Line 2, char 1: No token match"},
        {U"a\v", "Line 1, char 2: No token match"},
        {U"\u00A0", "Line 1, char 1: No token match"},
        {U"\uFEFFa", "Line 1, char 1: No token match"},
        {U"ab\u00E9", "Line 1, char 3: No token match"},
        {U"#", "Line 1, char 1: No token match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(fatalText([&] { tokenizeConfig(c.text).all(); }), c.message);
    }
}

TEST(ConfigLexer, LenientTokenizingEndsAtTheFirstUnmatchedCharacter) {
    const std::vector<ConfigToken> tokens = tokenizeConfigLenient(U"a b\n #c").all();
    ASSERT_EQ(tokens.size(), 3U);
    EXPECT_EQ(tokens[1].tokImage, U"b");
    EXPECT_EQ(tokens[2].tokType, T::TEOF);
    EXPECT_EQ(tokens[2].tokLine, 2);
    EXPECT_EQ(tokens[2].tokColumn, 2);
}

} // namespace
} // namespace tarnwick::parsing::configfile

namespace tarnwick::parsing::configfile {
namespace {

// The compact tokenizer asks only the matchers that can accept the first
// character; it must answer exactly as the whole ordered list does.
TEST(ConfigLexer, FirstCharacterDispatchAgreesWithTheOrderedMatchers) {
    // Every ASCII character, plus non-ASCII ones such as U+FEFF, which the lexer rejects.
    std::vector<char32_t> firsts;
    for (char32_t c = 0; c < 128; ++c) {
        firsts.push_back(c);
    }
    for (char32_t c : {U'\u00e9', U'\u4e2d', U'\U0001F600', char32_t{0xFEFF}}) {
        firsts.push_back(c);
    }
    // Tails that complete or break the tokens a first character could start: numbers, comments,
    // strings and escapes.
    const std::u32string tails[] = {U"", U"a", U"1", U".5e3", U"x1.2", U"/ c */", U"* c */", U"/", U"\"", U"x\"",
                                    U" ", U"\n", U"0x1F", U"e+7", U"(a)\"", U"\\\"", U"[", U"-1"};
    for (const char32_t first : firsts) {
        for (const std::u32string& tail : tails) {
            const std::u32string text = std::u32string(1, first) + tail;
            SCOPED_TRACE(toUtf8(text));
            const base::TokenMatch<TokenType> fast = firstConfigMatch(text);
            const std::optional<base::TokenMatch<TokenType>> slow = base::findFirstMatch(configMatchers(), text);
            // No match from the ordered list counts as length 0, the same as a zero-length answer
            // from firstConfigMatch; the type is compared only when something matched.
            ASSERT_EQ(fast.length, slow ? slow->length : 0);
            if (slow) {
                EXPECT_EQ(fast.type, slow->type);
            }
        }
    }
}

// Tokens, prefixes, positions, indices and errors as the general tokenizer
// gives them with the language's matchers and callbacks.
TEST(ConfigLexer, CompactTokensEqualTheGeneralTokenizers) {
    // Includes texts with a stray '?' and an unterminated comment, so error messages are compared
    // as well as tokens.
    const char* texts[] = {
        "",
        "int a = 5; // tail",
        "a.b { /* x\r\n */ string s = \"\\t\\\"\"; rgba c = vec4(1, .5, -0, 1e0); }\r\n",
        "strings [ k : \\\"(a)\" int.true : \"\u00e9\" ];\n\t bool b = true;",
        "float f = 0x1F; double d = +1.e-3;   \n\n",
        "int a = 1; ? int b = 2;",
        "/* unterminated",
    };
    for (const char* utf8 : texts) {
        SCOPED_TRACE(utf8);
        const std::u32string text = fromUtf8(utf8);
        const auto general = [&] {
            return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(), text)
                .all();
        };
        const std::string generalError = fatalText([&] { (void)general(); });
        const std::string compactError = fatalText([&] { (void)tokenizeConfig(text).all(); });
        EXPECT_EQ(compactError, generalError);
        // Tokens are compared only when the general tokenizer succeeded; the equal messages above
        // mean the compact one succeeded too.
        if (generalError == "(no error)") {
            EXPECT_EQ(tokenizeConfig(text).all(), general());
        }
        // Lenient results are compared on every text, the failing ones included, where both must
        // stop at the same place and give the same tokens.
        EXPECT_EQ(tokenizeConfigLenient(text).all(),
                  base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(), text)
                      .all());
    }
}

} // namespace
} // namespace tarnwick::parsing::configfile
