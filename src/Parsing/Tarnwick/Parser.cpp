#include "Parsing/Tarnwick/Parser.hpp"

#include <utility>

#include "Parsing/Tarnwick/Grammar.hpp"
#include "Parsing/Tarnwick/Keywords.hpp"
#include "Parsing/Tarnwick/Matchers.hpp"

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;

base::TokenStream<TokenType> lexParts(std::u32string text) {
    return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TT::TEOF, partsMatchers(), std::move(text));
}

base::TokenStream<TokenType> lexPartsLenient(std::u32string text) {
    return base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TT::TEOF, partsMatchers(),
                                             std::move(text));
}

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

const base::Parser<TokenType, RuleType>& partsParser() {
    static const base::Parser<TokenType, RuleType> parser = base::parseWithXGrammar<TokenType, RuleType>(
        [](TokenType a, TokenType b) { return a == b; }, [](RuleType r) { return base::fromEnum(r); },
        partsGrammar(), RuleType::RStart);
    return parser;
}

PartsTree parseParts(std::u32string text) {
    return base::parseTokens<TokenType, RuleType>(lexParts, partsParser(), std::move(text));
}

std::vector<PartsToken> tokenizeParts(std::u32string text) {
    return lexParts(std::move(text)).all();
}

std::vector<PartsToken> tokenizePartsLenient(std::u32string text) {
    return lexPartsLenient(std::move(text)).all();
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
    return base::render(base::showParseTree<TokenType, RuleType>(tokenTypeText, ruleTypeText, tree));
}

} // namespace tarnwick::parsing::tarnwick
