/*
 * Connects the level-parts language's scanner, matcher list, lexicon and grammar into entry points
 * for parsing, lexing and printing tokens and trees. Text given as code points is packed into
 * UTF-8 before lexing, so it reaches the same lexicon and parser that UTF-8 text does.
 */
#include "Parsing/Tarnwick/Parser.hpp"

#include <utility>

#include "Common/Utf8.hpp"
#include "Parsing/Base/LexiconOf.hpp"
#include "Parsing/Tarnwick/Grammar.hpp"
#include "Parsing/Tarnwick/Keywords.hpp"
#include "Parsing/Tarnwick/Language.hpp"
#include "Parsing/Tarnwick/Matchers.hpp"

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;

// The parse's arena stores rule tags and token types in a byte.
static_assert(base::EnumInfo<TokenType>::names.size() < 128);
static_assert(base::EnumInfo<RuleType>::names.size() < 128);

// Renders each token with showPartsToken and joins them into one bracketed list; both the strict
// and the lenient printers use it.
std::u32string printTokens(const std::vector<PartsToken>& tokens) {
    std::vector<base::Renderer> items;
    items.reserve(tokens.size());
    for (const PartsToken& token : tokens) {
        items.push_back(showPartsToken(token));
    }
    return base::render(base::showsBracketList(std::move(items)));
}

} // namespace

// Relies on the tag order in Types.hpp: the two comment types and TWhitespace are 0 to 2, so one
// comparison covers all three, and a type inserted before TWhitespace would become ignorable too.
bool isIgnorable(const PartsToken& token) {
    return base::fromEnum(token.tokType) <= base::fromEnum(TT::TWhitespace);
}

// Built once on first use. List order is priority, and TFloatLiteral comes before TIntLiteral,
// unlike the enum, so where both match the float wins.
const std::vector<base::TokenMatcher<TokenType>>& partsMatchers() {
    static const std::vector<base::TokenMatcher<TokenType>> matchers = {
        matchTSingleLineComment,
        matchTMultiLineComment,
        matchTWhitespace,
        matchTName,
        matchTFloatLiteral,
        matchTIntLiteral,
        matchTStringLiteral,
        matchTDoubleAnd,
        matchTDoublePipe,
        matchTAssign,
        matchTComma,
        matchTExclamation,
        matchTLBrace,
        matchTLPar,
        matchTMinus,
        matchTPlus,
        matchTRBrace,
        matchTRPar,
    };
    return matchers;
}

// scanPartsToken reads the first unit without a bounds check, so empty input has to stop here.
// Empty input and no match both give TEOF with length 0.
base::TokenMatch<TokenType> firstPartsMatch(std::u32string_view rest) {
    if (rest.empty()) {
        return {TT::TEOF, 0};
    }
    const base::RawMatch<TokenType> match = scanPartsToken(rest.data(), rest.data() + rest.size());
    if (match.length == 0) {
        return {TT::TEOF, 0};
    }
    return {match.type, static_cast<int32_t>(match.length)};
}

const base::Lexicon<TokenType>& partsLexicon() {
    return base::lexiconOf<PartsLanguage>();
}

// Built once on first use from the enum grammar, starting at RStart and given the count of the 44
// token types.
const base::Parser<TokenType, RuleType>& partsParser() {
    static const base::Parser<TokenType, RuleType> parser = base::parseWithEnumGrammar<TokenType, RuleType>(
        partsGrammar(), RuleType::RStart, base::EnumInfo<TokenType>::names.size());
    return parser;
}

PartsTree parseParts(std::u32string text) {
    return parsePartsUtf8(common::packAndFree(text));
}

PartsTree parsePartsUtf8(std::string text) {
    return base::parseLanguage<PartsLanguage>(partsParser(), std::move(text));
}

base::LexedText<TokenType> lexParts(std::u32string text) {
    return lexPartsUtf8(common::packAndFree(text));
}

base::LexedText<TokenType> lexPartsUtf8(std::string text) {
    // false selects the strict lexer; tokenizePartsLenient passes true to end the list where
    // nothing matches.
    return base::LexedText<TokenType>(std::move(text), partsLexicon(), false);
}

std::vector<PartsToken> tokenizeParts(std::u32string text) {
    return lexParts(std::move(text)).all();
}

std::vector<PartsToken> tokenizePartsLenient(std::u32string text) {
    return base::LexedText<TokenType>(common::packAndFree(text), partsLexicon(), true).all();
}

base::Renderer showPartsToken(const PartsToken& token) {
    return base::showToken<TokenType>(tokenTypeText, token);
}

std::u32string printPartsTokens(std::u32string text) {
    return printTokens(tokenizeParts(std::move(text)));
}

std::u32string printPartsTokensLenient(std::u32string text) {
    return printTokens(tokenizePartsLenient(std::move(text)));
}

std::u32string dumpPartsTree(std::u32string text) {
    const PartsTree tree = parseParts(std::move(text));
    return base::render(base::showParseTree<TokenType, RuleType>(tokenTypeText, ruleTypeText, tree.record()));
}

} // namespace tarnwick::parsing::tarnwick
