// The parse reads a configuration text as UTF-8 bytes; what it makes must be
// what the general tokenizer and parser make from the code points.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Parsing/ConfigFile/Lexer.hpp"
#include "Parsing/ConfigFile/Parser.hpp"
#include "Support/RandomTexts.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::configfile {
namespace {

// Builds the reference token stream from the general lexTokens, using the config language's
// matchers, skip test and keyword retyping, to compare against the byte-level tokenizer.
base::TokenStream<TokenType> generalTokens(base::Text text) {
    return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(), std::move(text));
}

// Every kind of token, near misses of them, and characters no matcher takes,
// ASCII or not.
const std::vector<std::u32string> kPieces = {
    U"a", U"int", U"strings", U"vec4", U"_$x9", U"0", U"-0", U"+12", U"007", U"0x1F", U"0X", U"1.5", U"1.", U".5",
    U"-.5", U"1e5", U"1.e-3", U"2E+", U"05e3", U"\"s\"", U"\"\\t\\\"\u00e9\"", U"\"a'b\"", U"\"open", U"\\\"(x)\"",
    U"\\\"\u00e9body\u00e9\"", U"\\\"\U0001F600x\U0001F600\"", U"\\\"<a>b>\"", U"// c\r\n", U"// end", U"/* b */",
    U"/**/", U"/* *x* /*/", U"/* open", U"=", U":", U",", U"{", U"[", U"(", U".", U"}", U"]", U")", U";", U"?",
    U"\u00e9", U"\u4e2d", U"/", U"\\", U"+", U"-"};
// Separators placed between pieces, the empty one included, so that pieces run together and form
// new or broken tokens.
const std::vector<std::u32string> kSeparators = {U"", U" ", U"\n", U"\r\n", U"\t", U" \u00e9"};

TEST(ConfigBytes, TokensAndErrorsAreThoseOfTheGeneralTokenizer) {
    // A fixed seed makes every run produce the same 600 texts, so a failure can be reproduced from
    // its trace.
    std::mt19937 random(20240613);
    for (int i = 0; i < 600; ++i) {
        const std::u32string text = testing::randomText(random, kPieces, kSeparators, 12);
        SCOPED_TRACE(toUtf8(text));
        const std::string bytes = toUtf8(text);
        // fatalText runs the call and gives its fatal message, or "(no error)" when none is
        // raised; both byte-level calls below must give the general tokenizer's message.
        const std::string generalError = fatalText([&] { (void)generalTokens(text).all(); });
        EXPECT_EQ(fatalText([&] { (void)tokenizeConfigUtf8(bytes).all(); }), generalError);
        // count() is checked apart from all(): it must hit the same error and, on success, agree
        // with the number of tokens.
        EXPECT_EQ(fatalText([&] { (void)tokenizeConfigUtf8(bytes).count(); }), generalError);
        if (generalError == "(no error)") {
            const std::vector<base::Token<TokenType>> general = generalTokens(text).all();
            EXPECT_EQ(tokenizeConfigUtf8(bytes).all(), general);
            EXPECT_EQ(tokenizeConfigUtf8(bytes).count(), general.size());
        }
        // The lenient comparison runs on every text and outside fatalText, so neither side may
        // raise a fatal error for any generated text, failing ones included.
        EXPECT_EQ(base::LexedText<TokenType>(bytes, configLexicon(), true).all(),
                  base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(),
                                                    text)
                      .all());
    }
}

// A configuration of random scopes and definitions with comments and line
// breaks between tokens.
class ConfigMaker {
public:
    // Holds the generator by reference, so making texts advances the same sequence the test also
    // draws from when dropping characters.
    explicit ConfigMaker(std::mt19937& random) : random_(random) {}

    // Scopes nest at most three deep; the result is empty when zero definitions are picked at the
    // top.
    std::u32string config() {
        std::u32string out;
        definitions(out, 3);
        return out;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Whitespace, a block comment or a line comment; the two comment gaps hold non-ASCII text, so
    // multi-byte code points turn up inside prefixes.
    std::u32string gap() {
        const char32_t* gaps[] = {U" ", U"\n", U"\r\n\t", U" /* \u4e2d */ ", U" // \U0001F600\n"};
        return gaps[pick(0, 4)];
    }
    std::u32string name() {
        // Includes a keyword and dotted names, one with blanks around the period.
        const char32_t* names[] = {U"a", U"int", U"b.c", U"vec3 . true", U"_$x9"};
        return names[pick(0, 4)];
    }
    std::u32string number() {
        const char32_t* numbers[] = {U"0", U"-1", U"+2.5", U".5", U"1.", U"1e5", U"-3.5e-1", U"0x1F"};
        return numbers[pick(0, 7)];
    }
    // Writes between zero and four definitions, each after a gap.
    void definitions(std::u32string& out, int depth) {
        for (int i = pick(0, 4); i > 0; --i) {
            out += gap();
            // At depth zero case 0 is excluded, so no new scope opens there and the recursion
            // started at depth 3 ends.
            switch (depth == 0 ? pick(1, 6) : pick(0, 6)) {
            case 0:
                out += name() + U" {";
                definitions(out, depth - 1);
                out += U"}";
                break;
            case 1:
                out += U"int " + name() + U" = " + (pick(0, 1) == 0 ? U"-12" : U"0x1F") + U";";
                break;
            case 2:
                out += U"double " + name() + U" =" + gap() + number() + U";";
                break;
            case 3:
                // Two string definitions, the second in the form opened by a backslash and a
                // quote.
                out += U"string " + name() + U" = \"\u00e9\\t\";" + gap() + U"string s = \\\"\u00e9C:\\\u00e9\";";
                break;
            case 4:
                out += U"rgba c = vec4(" + number() + U", .5," + gap() + number() + U", 1);";
                break;
            case 5:
                out += U"strings [ k : \"x\" " + name() + U" : \"y\" ];";
                break;
            default:
                out += U"bool t = true; vec3 v = vec3(1, -2.5, 3e2);";
                break;
            }
        }
    }

    std::mt19937& random_;
};

// Random configurations are parsed from bytes and through the general parser; the error messages,
// and on success the trees, must agree node by node.
TEST(ConfigBytes, TreesAndSyntaxErrorsAreThoseOfTheGeneralParser) {
    std::mt19937 random(77);
    ConfigMaker maker(random);
    const auto tokenizer = [](base::Text text) { return generalTokens(std::move(text)); };
    for (int i = 0; i < 300; ++i) {
        std::u32string text = maker.config();
        // Every third text loses one random character; the empty check matters because the
        // distribution's upper bound size()-1 would wrap for an empty text.
        if (i % 3 == 2 && !text.empty()) {
            // Some with a character dropped somewhere.
            text.erase(std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random), 1);
        }
        SCOPED_TRACE(toUtf8(text));
        const std::string generalError =
            fatalText([&] { (void)base::parseTokens<TokenType, RuleType>(tokenizer, configParser(), text); });
        EXPECT_EQ(fatalText([&] { (void)parseConfigUtf8(toUtf8(text)); }), generalError);
        // Generated configurations are complete, so an error is allowed only on a text with a
        // dropped character, and such a text skips the tree comparison.
        if (generalError != "(no error)") {
            // Only the texts with a character dropped may fail.
            EXPECT_EQ(i % 3, 2);
            continue;
        }
        const ConfigRecord general = base::parseTokens<TokenType, RuleType>(tokenizer, configParser(), text);
        const ConfigTree tree = parseConfigUtf8(toUtf8(text));
        EXPECT_EQ(tree.record(), general);
        // Every node of the parsed text, read through its view, is the record
        // of the same node: a subtree made on its own, tokens, positions,
        // running numbers and prefixes included.
        std::vector<std::pair<ConfigNode, const ConfigRecord*>> work{{tree.root(), &general}};
        // A depth-first walk over a stack of pairs, each a node view of the byte-level tree with
        // the general parser's record of the same node.
        while (!work.empty()) {
            const auto [node, record] = work.back();
            work.pop_back();
            // ASSERT stops the test on a kind mismatch, before token or child accessors are used
            // on the wrong kind of node.
            ASSERT_EQ(node.isTokenNode(), record->isTokenNode());
            EXPECT_EQ(node.nodeNumber(), record->nodeNumber());
            if (node.isTokenNode()) {
                const base::TokenView<TokenType> token = node.tokToken();
                const base::Token<TokenType>& want = record->tokToken();
                // The token view is checked as a whole record and also field by field through its
                // accessors: type, image, line, column and index.
                EXPECT_EQ(token.record(), want);
                EXPECT_EQ(token.tokType, want.tokType);
                EXPECT_EQ(token.tokImage.text(), want.tokImage);
                EXPECT_EQ(token.tokLine(), want.tokLine);
                EXPECT_EQ(token.tokColumn(), want.tokColumn);
                EXPECT_EQ(token.tokIndex(), want.tokIndex);
                continue;
            }
            EXPECT_EQ(node.record(), *record);
            const ConfigNodes children = node.ruleChildren();
            // Child counts must agree before children are paired by position with the record's
            // children.
            ASSERT_EQ(children.size(), record->ruleChildren().size());
            std::size_t i = 0;
            for (const ConfigNode child : children) {
                work.emplace_back(child, &record->ruleChildren()[i++]);
            }
        }
    }
}

// The parse meets a syntax error before the lexical error that follows it,
// even where the tokens ahead have been read in already, and a lexical
// error before a syntax error after it.
TEST(ConfigBytes, TheFirstErrorThatTheParseMeetsIsReported) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Columns count code points. In the first text the missing value at ';' (char 9) is met before
    // the '?' at char 11. In the last, the é inside the string lexes fine and the stray second '}'
    // is char 28, so the error is a syntax one.
    const Case cases[] = {
        {"int a = ; ?", "Line 1, char 9: No rule match including this"},
        {"int a = 1 int b = 2; ?", "Line 1, char 11: No rule match including this"},
        {"int a = 1; ? int b = ;", "Line 1, char 12: No token match"},
        {"s { int a = 1; }\n\u00e9 }", "Line 2, char 1: No token match"},
        {"s { int \u00e9 = 1; }", "Line 1, char 9: No token match"},
        {"s { strings [ k : \"\u00e9\" ]; } }", "Line 1, char 28: No rule match including this"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fatalText([&] { (void)parseConfigUtf8(c.text); }), c.message);
        // The parse from code points must report the same first error as the parse from bytes.
        EXPECT_EQ(fatalText([&] { (void)parseConfig(fromUtf8(c.text)); }), c.message);
    }
}

} // namespace
} // namespace tarnwick::parsing::configfile
