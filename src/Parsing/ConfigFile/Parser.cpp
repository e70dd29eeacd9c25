#include "Parsing/ConfigFile/Parser.hpp"

#include "Parsing/ConfigFile/Grammar.hpp"
#include "Parsing/ConfigFile/Lexer.hpp"

namespace tarnwick::parsing::configfile {

namespace {

base::Renderer showTokens(base::TokenStream<TokenType> tokens) {
    std::vector<base::Renderer> items;
    for (const base::Token<TokenType>& token : tokens.all()) {
        items.push_back(showConfigToken(token));
    }
    return base::showsBracketList(std::move(items));
}

} // namespace

const base::Parser<TokenType, RuleType>& configParser() {
    static const base::Parser<TokenType, RuleType> parser = base::parseWithXGrammar<TokenType, RuleType>(
        [](TokenType a, TokenType b) { return a == b; }, [](RuleType r) { return base::fromEnum(r); },
        configGrammar(), RuleType::RStart);
    return parser;
}

ConfigTree parseConfig(const std::u32string& text) {
    return base::parseTokens<TokenType, RuleType>(tokenizeConfig, configParser(), text);
}

base::TokenStream<TokenType> tokenizeConfig(std::u32string text) {
    return base::lexTokens<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(), std::move(text));
}

base::TokenStream<TokenType> tokenizeConfigLenient(std::u32string text) {
    return base::lexTokensLenient<TokenType>(isIgnorable, applyKeywords, TokenType::TEOF, configMatchers(),
                                             std::move(text));
}

base::Renderer showConfigToken(const base::Token<TokenType>& token) {
    return base::showToken<TokenType>(tokenTypeText, token);
}

base::Renderer dumpConfigTree(const std::u32string& text) {
    return base::showParseTree<TokenType, RuleType>(tokenTypeText, ruleTypeText, parseConfig(text));
}

base::Renderer printConfigTokens(const std::u32string& text) {
    return showTokens(tokenizeConfig(text));
}

base::Renderer printConfigTokensLenient(const std::u32string& text) {
    return showTokens(tokenizeConfigLenient(text));
}

} // namespace tarnwick::parsing::configfile
