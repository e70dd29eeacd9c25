#include "Parsing/Tarnwick/Parser.hpp"

#include <utility>

#include "Parsing/Tarnwick/Grammar.hpp"
#include "Parsing/Tarnwick/Keywords.hpp"
#include "Parsing/Tarnwick/Matchers.hpp"

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;

std::u32string printTokens(const std::vector<PartsToken>& tokens) {
    std::vector<base::Renderer> items;
    items.reserve(tokens.size());
    for (const PartsToken& token : tokens) {
        items.push_back(showPartsToken(token));
    }
    return base::render(base::showsBracketList(std::move(items)));
}

} // namespace

bool isIgnorable(const PartsToken& token) {
    return base::fromEnum(token.tokType) <= base::fromEnum(TT::TWhitespace);
}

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

base::TokenMatch<TokenType> firstPartsMatch(std::u32string_view rest) {
    const auto first = [rest](auto... matchers) {
        base::TokenMatch<TokenType> match{TT::TEOF, 0};
        (void)(((match = matchers(0, 0, rest)).length != 0) || ...);
        return match;
    };
    const char32_t c = rest.front();
    switch (c) {
    case U'/':
        return first(matchTSingleLineComment, matchTMultiLineComment);
    case U'\t':
    case U' ':
    case U'\r':
    case U'\n':
        return first(matchTWhitespace);
    case U'.':
    case U'0':
    case U'1':
    case U'2':
    case U'3':
    case U'4':
    case U'5':
    case U'6':
    case U'7':
    case U'8':
    case U'9':
        return first(matchTFloatLiteral, matchTIntLiteral);
    case U'"':
        return first(matchTStringLiteral);
    case U'&':
        return first(matchTDoubleAnd);
    case U'|':
        return first(matchTDoublePipe);
    case U'=':
        return first(matchTAssign);
    case U',':
        return first(matchTComma);
    case U'!':
        return first(matchTExclamation);
    case U'{':
        return first(matchTLBrace);
    case U'(':
        return first(matchTLPar);
    case U'-':
        return first(matchTMinus);
    case U'+':
        return first(matchTPlus);
    case U'}':
        return first(matchTRBrace);
    case U')':
        return first(matchTRPar);
    default:
        return isNameChar(c) ? first(matchTName) : base::TokenMatch<TokenType>{TT::TEOF, 0};
    }
}

const base::Lexicon<TokenType>& partsLexicon() {
    static const base::Lexicon<TokenType> lexicon{
        firstPartsMatch, [](TokenType type) { return base::fromEnum(type) <= base::fromEnum(TT::TWhitespace); },
        keywordType, TT::TEOF};
    return lexicon;
}

const base::Parser<TokenType, RuleType>& partsParser() {
    static const base::Parser<TokenType, RuleType> parser = base::parseWithEnumGrammar<TokenType, RuleType>(
        partsGrammar(), RuleType::RStart, base::EnumInfo<TokenType>::names.size());
    return parser;
}

PartsTree parseParts(std::u32string text) {
    return base::parseLanguage(partsLexicon(), partsParser(), std::move(text));
}

base::LexedText<TokenType> lexParts(std::u32string text) {
    return base::LexedText<TokenType>(std::move(text), partsLexicon(), false);
}

std::vector<PartsToken> tokenizeParts(std::u32string text) {
    return lexParts(std::move(text)).all();
}

std::vector<PartsToken> tokenizePartsLenient(std::u32string text) {
    return base::LexedText<TokenType>(std::move(text), partsLexicon(), true).all();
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
