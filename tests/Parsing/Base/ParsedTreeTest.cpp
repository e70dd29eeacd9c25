// A language's parse of a text of bytes (parseLanguage) against the general
// tokenizer and parser: the same trees and the same errors, however far a
// fallback has to go back, and the views give what the records hold.

#include <string>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"
#include "Parsing/Base/ParsedTree.hpp"
#include "TestLanguage.hpp"

namespace tarnwick::parsing::base {
namespace {

using namespace testlang;

// The test language read from bytes.
struct TestBytes {
    using Token = Tok;
    static RawMatch<Tok> scan(const char* at, const char* end) {
        if (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') {
            const char* p = at;
            while (p != end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) {
                ++p;
            }
            return {Tok::TSpace, static_cast<std::size_t>(p - at)};
        }
        if (*at == '#') {
            const char* p = at;
            while (p != end && *p != '\n') {
                ++p;
            }
            return {Tok::TComment, static_cast<std::size_t>(p - at)};
        }
        switch (*at) {
        case 'a': return {Tok::TA, 1};
        case 'b': return {Tok::TB, 1};
        case 'c': return {Tok::TC, 1};
        case 'd': return {Tok::TD, 1};
        case 'x': return {Tok::TX, 1};
        case '(': return {Tok::TOpen, 1};
        case ')': return {Tok::TClose, 1};
        default: return {Tok::TA, 0};
        }
    }
    static bool skipped(Tok type) { return type == Tok::TSpace || type == Tok::TComment; }
    static Tok retype(Tok type, std::string_view) { return type; }
    static constexpr Tok eof = Tok::TEOF;
};

// RStart: an RA, or else an RB, then the end. RA is "(" a... ")" x and RB
// is "(" a... ")" c, so an RB is only found after an RA read all of it.
Grammar fallbackGrammar() {
    return {
        {{XRuleAlt{Rule::RA, 2, 1}}, {XRule{Rule::RB, 2}}, {XTokenTerm{Tok::TEOF}}},
        {{XToken{Tok::TOpen, 1}}, {XToken{Tok::TA, 1}, XToken{Tok::TClose, 2}}, {XTokenTerm{Tok::TX}}},
        {{XToken{Tok::TOpen, 1}}, {XToken{Tok::TA, 1}, XToken{Tok::TClose, 2}}, {XTokenTerm{Tok::TC}}},
        {{XTerm{}}},
    };
}

TEST(LanguageParse, TreesAndErrorsAreThoseOfTheGeneralParserHoweverFarAFallbackGoesBack) {
    const Parser<Tok, Rule> general = makeParser(fallbackGrammar());
    const Parser<Tok, Rule> byOrdinal =
        parseWithEnumGrammar<Tok, Rule>(fallbackGrammar(), Rule::RStart, EnumInfo<Tok>::names.size());
    // More tokens than the parse keeps at a time, so going back to the
    // start means making them again.
    std::string many;
    for (int i = 0; i < 6000; ++i) {
        many += i % 7 == 0 ? "a # note\n" : "a ";
    }
    const std::string texts[] = {
        "(a a) x",  "(a a) c",  "( " + many + ") c", "( " + many + ") x", "( " + many + ") d $",
        "( " + many + ") c $", "( " + many + "$", "(a) c\n  (",       "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        for (const Parser<Tok, Rule>* parser : {&general, &byOrdinal}) {
            const std::string want = fatalText([&] { (void)parseTokens<Tok, Rule>(tokenize, general, fromUtf8(text)); });
            EXPECT_EQ(fatalText([&] { (void)parseLanguage<TestBytes, Rule>(*parser, text); }), want);
            if (want == "(no error)") {
                const Tree tree = parseTokens<Tok, Rule>(tokenize, general, fromUtf8(text));
                const auto parsed = parseLanguage<TestBytes, Rule>(*parser, text);
                EXPECT_EQ(parsed.record(), tree);
            }
        }
    }
}

} // namespace
} // namespace tarnwick::parsing::base
