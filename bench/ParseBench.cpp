// Tokenizes and parses a generated text of a million tokens with a small
// language of words, numbers, brackets, blanks and comments, and prints how
// long each stage took.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "Parsing/Base/Parser.hpp"

using namespace tarnwick::parsing::base;

namespace {

enum class Tok { TWord, TNumber, TOpen, TClose, TSpace, TComment, TEOF };
enum class Rule { RStart, RItem, RGroup };

std::size_t runLength(TextView rest, bool (*accepts)(char32_t)) {
    std::size_t n = 0;
    while (n < rest.size() && accepts(rest[n])) {
        ++n;
    }
    return n;
}

std::vector<TokenMatcher<Tok>> matchers() {
    return {
        [](int32_t, int32_t, TextView rest) {
            return TokenMatch<Tok>{Tok::TSpace, static_cast<int32_t>(runLength(rest, [](char32_t c) {
                                       return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r';
                                   }))};
        },
        [](int32_t, int32_t, TextView rest) {
            if (rest.front() != U'#') {
                return TokenMatch<Tok>{Tok::TComment, 0};
            }
            return TokenMatch<Tok>{Tok::TComment,
                                   static_cast<int32_t>(runLength(rest, [](char32_t c) { return c != U'\n'; }))};
        },
        [](int32_t, int32_t, TextView rest) {
            return TokenMatch<Tok>{Tok::TWord, static_cast<int32_t>(runLength(rest, [](char32_t c) {
                                       return c >= U'a' && c <= U'z';
                                   }))};
        },
        [](int32_t, int32_t, TextView rest) {
            return TokenMatch<Tok>{Tok::TNumber, static_cast<int32_t>(runLength(rest, [](char32_t c) {
                                       return c >= U'0' && c <= U'9';
                                   }))};
        },
        [](int32_t, int32_t, TextView rest) {
            return TokenMatch<Tok>{rest.front() == U'(' ? Tok::TOpen : Tok::TClose,
                                   rest.front() == U'(' || rest.front() == U')' ? 1 : 0};
        },
    };
}

TokenStream<Tok> tokenize(Text text) {
    return lexTokens<Tok>([](const Token<Tok>& t) { return t.tokType == Tok::TSpace || t.tokType == Tok::TComment; },
                          [](Token<Tok> t) { return t; }, Tok::TEOF, matchers(), std::move(text));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    // Lines of "( name 123 name )  # note": five kept tokens each.
    const int lines = 200'000;
    Text text;
    for (int i = 0; i < lines; ++i) {
        text += U"(word 12345 other) # a comment\n";
    }

    // RStart: RItem* EOF; RItem: RGroup | word | number; RGroup: '(' RItem* ')'
    const XGrammar<Tok, Rule> grammar = {
        {{XRuleAlt{Rule::RItem, 0, 1}}, {XTokenTerm{Tok::TEOF}}},
        {{XTokenTerm{Tok::TWord}, XTokenTerm{Tok::TNumber}, XRuleTerm{Rule::RGroup}}},
        {{XToken{Tok::TOpen, 1}}, {XRuleAlt{Rule::RItem, 1, 2}}, {XTokenTerm{Tok::TClose}}},
    };
    const Parser<Tok, Rule> parser = parseWithXGrammar<Tok, Rule>(
        std::equal_to<Tok>(), [](Rule r) { return static_cast<int32_t>(r); }, grammar, Rule::RStart);

    auto start = std::chrono::steady_clock::now();
    const std::size_t tokenCount = tokenize(text).all().size();
    const double lexSeconds = secondsSince(start);

    start = std::chrono::steady_clock::now();
    const ParseTree<Tok, Rule> tree = parseTokens<Tok, Rule>(tokenize, parser, text);
    const double parseSeconds = secondsSince(start);

    std::printf("parse: %zu tokens; tokenizing %.3f s, tokenizing and parsing %.3f s; %zu top-level items\n",
                tokenCount, lexSeconds, parseSeconds, tree.ruleChildren().size() - 1);
    return 0;
}
