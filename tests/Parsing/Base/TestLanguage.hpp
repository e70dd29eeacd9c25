#pragma once

// A small language for exercising the parsing framework: single-letter
// tokens a, b, c, d and x, brackets, skipped blanks and '#' comments. Any
// other character (a '$', say) matches nothing.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Parsing/Base/Enumeration.hpp"
#include "Parsing/Base/Parser.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::base {

enum class TestToken { TA, TB, TC, TD, TX, TOpen, TClose, TSpace, TComment, TEOF };
enum class TestRule { RStart, RA, RB, RC };

template <>
struct EnumInfo<TestToken> {
    static constexpr std::string_view typeName = "TestToken";
    static constexpr std::array<std::string_view, 10> names = {"TA",    "TB",     "TC",     "TD",       "TX",
                                                               "TOpen", "TClose", "TSpace", "TComment", "TEOF"};
};

template <>
struct EnumInfo<TestRule> {
    static constexpr std::string_view typeName = "TestRule";
    static constexpr std::array<std::string_view, 4> names = {"RStart", "RA", "RB", "RC"};
};

namespace testlang {

using Tok = TestToken;
using Rule = TestRule;
using TToken = Token<Tok>;
using Tree = ParseTree<Tok, Rule>;
using Grammar = XGrammar<Tok, Rule>;

inline TokenMatch<Tok> matchSymbol(int32_t, int32_t, TextView rest) {
    switch (rest.front()) {
    case U'a': return {Tok::TA, 1};
    case U'b': return {Tok::TB, 1};
    case U'c': return {Tok::TC, 1};
    case U'd': return {Tok::TD, 1};
    case U'x': return {Tok::TX, 1};
    case U'(': return {Tok::TOpen, 1};
    case U')': return {Tok::TClose, 1};
    default: return {Tok::TA, 0};
    }
}

inline TokenMatch<Tok> matchSpace(int32_t, int32_t, TextView rest) {
    const std::size_t n = rest.find_first_not_of(U" \t\r\n");
    return {Tok::TSpace, static_cast<int32_t>(n == TextView::npos ? rest.size() : n)};
}

inline TokenMatch<Tok> matchComment(int32_t, int32_t, TextView rest) {
    if (rest.front() != U'#') {
        return {Tok::TComment, 0};
    }
    const std::size_t n = rest.find(U'\n');
    return {Tok::TComment, static_cast<int32_t>(n == TextView::npos ? rest.size() : n)};
}

inline std::vector<TokenMatcher<Tok>> matchers() {
    return {matchSpace, matchComment, matchSymbol};
}

// Tokens as the tests write them: a skipped token, and a delivered one.
inline TToken simple(Tok type, const char32_t* image, int32_t line, int32_t column, int32_t index) {
    return makeSimpleToken(type, Text(image), line, column, index);
}

inline TToken full(std::vector<TToken> prefix, Tok type, const char32_t* image, int32_t line, int32_t column,
                   int32_t index) {
    return makeToken(std::move(prefix), type, Text(image), line, column, index);
}

inline bool isIgnorable(const TToken& token) {
    return token.tokType == Tok::TSpace || token.tokType == Tok::TComment;
}

inline TToken keep(TToken token) {
    return token;
}

inline TokenStream<Tok> tokenize(Text text) {
    return lexTokens(isIgnorable, keep, Tok::TEOF, matchers(), std::move(text));
}

inline TokenStream<Tok> lex(const std::string& utf8) {
    return tokenize(fromUtf8(utf8));
}

inline Parser<Tok, Rule> makeParser(Grammar grammar, Rule start = Rule::RStart) {
    return parseWithXGrammar<Tok, Rule>(std::equal_to<Tok>(), [](Rule r) { return fromEnum(r); }, std::move(grammar),
                                        start);
}

// A compact picture of a tree: a rule as its name, number and children in
// brackets, a token leaf as its image and number ("<eof>" for the empty image).
inline std::string dump(const Tree& tree) {
    std::string out = std::to_string(tree.nodeNumber());
    if (tree.isTokenNode()) {
        const std::string image = toUtf8(tree.tokToken().tokImage);
        return (image.empty() ? "<eof>" : image) + out;
    }
    out = std::string(enumName(tree.ruleType())) + out + "[";
    bool first = true;
    for (const Tree& child : tree.ruleChildren()) {
        if (!first) {
            out += ' ';
        }
        out += dump(child);
        first = false;
    }
    return out + "]";
}

} // namespace testlang
} // namespace tarnwick::parsing::base
