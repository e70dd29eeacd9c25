// The parse reads a model text as UTF-8 bytes; what it makes must be what
// the general tokenizer and parser make from the code points.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Parsing/Tarnwick/Keywords.hpp"
#include "Parsing/Tarnwick/Parser.hpp"
#include "Support/RandomTexts.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

// Reference lexer: the generic tokenizer driven by the parts matchers, the keyword mapping and the
// ignorable test, ending in TEOF.
base::TokenStream<TokenType> generalTokens(base::Text text) {
    return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, partsMatchers(), std::move(text));
}

// Mixes valid tokens with unfinished ones, such as an open string, an open block comment or a
// dangling exponent, and with characters no matcher takes. It also includes non-ASCII characters
// of two and four UTF-8 bytes, so errors and multi-byte decoding are both compared.
const std::vector<std::u32string> kPieces = {
    U"a", U"sequence", U"p0", U"mUVRotH", U"materials", U"_$x9", U"0", U"12", U"007", U"1.5", U"1.", U".5",
    U"1e5", U"1.e-3", U"2E+", U"05e3", U"\"s\"", U"\"\\t\\\"\u00e9\"", U"\"a'b\"", U"\"open", U"// c\r\n", U"// end",
    U"/* b */", U"/**/", U"/* *x* /*/", U"/* open", U"&&", U"&", U"||", U"|", U"=", U",", U"!", U"{", U"(", U"-",
    U"+", U"}", U")", U".", U"#", U"\u00e9", U"\U0001F600", U"/", U"\\"};
// The empty separator lets neighbouring pieces run together and merge or split into other tokens.
const std::vector<std::u32string> kSeparators = {U"", U" ", U"\n", U"\r\n", U"\t", U" \u00e9"};

TEST(PartsBytes, TokensAndErrorsAreThoseOfTheGeneralTokenizer) {
    // A fixed seed keeps the 600 texts the same on every run.
    std::mt19937 random(1234);
    for (int i = 0; i < 600; ++i) {
        const std::u32string text = testing::randomText(random, kPieces, kSeparators, 12);
        SCOPED_TRACE(toUtf8(text));
        const std::string bytes = toUtf8(text);
        const std::string generalError = fatalText([&] { (void)generalTokens(text).all(); });
        // count() must raise the same error as all().
        EXPECT_EQ(fatalText([&] { (void)lexPartsUtf8(bytes).all(); }), generalError);
        EXPECT_EQ(fatalText([&] { (void)lexPartsUtf8(bytes).count(); }), generalError);
        // fatalText gives "(no error)" when the call returns; only then are the tokens compared.
        if (generalError == "(no error)") {
            const std::vector<PartsToken> general = generalTokens(text).all();
            EXPECT_EQ(lexPartsUtf8(bytes).all(), general);
            EXPECT_EQ(lexPartsUtf8(bytes).count(), general.size());
        }
        EXPECT_EQ(tokenizePartsLenient(text),
                  base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, partsMatchers(), text)
                      .all());
    }
}

// A model of random materials and sequences, with comments and line breaks
// between tokens; `broken` drops one token of it.
class ModelMaker {
public:
    // Keeps a reference to the caller's generator, which must outlive the maker.
    explicit ModelMaker(std::mt19937& random) : random_(random) {}

    // One to four top-level items, each a material with one chance in three and otherwise a
    // sequence, with a gap after each.
    std::u32string model() {
        std::u32string out;
        for (int i = pick(1, 4); i > 0; --i) {
            if (pick(0, 2) == 0) {
                out += U"material m" + number() + U" = (\"p\u00e9\\\"" + number() + U"\", " + number() + U", " +
                       number() + U")";
            } else {
                out += U"sequence s" + number() + U"(a, b) {";
                items(out, 3);
                out += U"}";
            }
            out += gap();
        }
        return out;
    }

private:
    // Both bounds are inclusive.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::u32string number() { return std::u32string(1, static_cast<char32_t>(U'0' + pick(0, 9))); }
    std::u32string gap() {
        // Gaps place comments, CR LF and non-ASCII characters, one of them outside the Basic
        // Multilingual Plane, between tokens.
        const char32_t* gaps[] = {U" ", U"\n", U"\r\n\t", U" /* \u4e2d */ ", U" // \U0001F600\n"};
        return gaps[pick(0, 4)];
    }
    std::u32string value() {
        const char32_t* values[] = {U"0", U"-1", U"+2.5", U".5", U"1.", U"1e5", U"-3.5e-1", U"17"};
        return values[pick(0, 7)];
    }
    std::u32string vec3() { return U"(" + value() + U"," + gap() + value() + U", " + value() + U")"; }
    // Zero to three side letters, each followed by zero to three properties drawn from eight
    // forms.
    void brush(std::u32string& out) {
        out += U"brush(";
        const char32_t* sides[] = {U"B", U"T", U"W", U"E", U"N", U"S"};
        for (int i = pick(0, 3); i > 0; --i) {
            out += sides[pick(0, 5)];
            out += gap();
            for (int j = pick(0, 3); j > 0; --j) {
                switch (pick(0, 7)) {
                case 0:
                    out += U"p0" + vec3();
                    break;
                case 1:
                    out += U"uv(" + vec3() + U", " + vec3() + U")";
                    break;
                case 2:
                    out += U"mat(m" + number() + U")";
                    break;
                case 3:
                    out += U"mScale(" + value() + U", " + value() + U")";
                    break;
                case 4:
                    out += U"mUVRotH(" + value() + U")";
                    break;
                case 5:
                    out += U"mUAdd(" + number() + U"x + z - " + number() + U"." + number() + U"y)";
                    break;
                case 6:
                    out += U"mVAdd(-y)";
                    break;
                default:
                    out += U"mUV(" + vec3() + U", " + vec3() + U")";
                    break;
                }
                out += gap();
            }
        }
        out += U")";
    }
    // At depth 0 only brushes are added; otherwise two picks in three give a brush and one an if.
    // Its branches get one less depth, so nesting stops within three levels.
    void items(std::u32string& out, int depth) {
        for (int i = pick(0, 3); i > 0; --i) {
            out += gap();
            if (depth == 0 || pick(0, 2) != 0) {
                brush(out);
                continue;
            }
            out += U"if (a && !b || c" + number() + U")";
            branch(out, depth - 1);
            if (pick(0, 1) == 0) {
                out += U" else ";
                branch(out, depth - 1);
            }
        }
    }
    void branch(std::u32string& out, int depth) {
        if (pick(0, 1) == 0) {
            out += U"{";
            items(out, depth);
            out += U"}";
        } else {
            brush(out);
        }
    }

    std::mt19937& random_;
};

TEST(PartsBytes, TreesAndSyntaxErrorsAreThoseOfTheGeneralParser) {
    std::mt19937 random(99);
    ModelMaker maker(random);
    const auto tokenizer = [](base::Text text) { return generalTokens(std::move(text)); };
    for (int i = 0; i < 300; ++i) {
        std::u32string text = maker.model();
        // Every third text loses one character. model always emits at least one item, so the text
        // is never empty and the range is valid.
        if (i % 3 == 2) {
            // Some with a character dropped somewhere.
            text.erase(std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random), 1);
        }
        SCOPED_TRACE(toUtf8(text));
        const std::string generalError =
            fatalText([&] { (void)base::parseTokens<TokenType, RuleType>(tokenizer, partsParser(), text); });
        // The byte parser must fail with the general parser's message, or succeed when it does.
        EXPECT_EQ(fatalText([&] { (void)parsePartsUtf8(toUtf8(text)); }), generalError);
        if (generalError == "(no error)") {
            const base::ParseTree<TokenType, RuleType> general =
                base::parseTokens<TokenType, RuleType>(tokenizer, partsParser(), text);
            EXPECT_EQ(parsePartsUtf8(toUtf8(text)).record(), general);
        } else {
            // Only the texts with a character dropped may fail.
            EXPECT_EQ(i % 3, 2);
        }
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
