#include "Parsing/ConfigFile/Parser.hpp"

#include "Parsing/ConfigFile/Grammar.hpp"
#include "Parsing/ConfigFile/Lexer.hpp"

namespace tarnwick::parsing::configfile {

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

} // namespace tarnwick::parsing::configfile
