/*
 * Builds the configuration-language parser once and gives parse, tokenize and debug-dump entry
 * points that all share it. Code-point texts are packed into UTF-8 by common::packAndFree and then
 * take the UTF-8 paths. A parse either owns its bytes or reads a caller's buffer in place.
 * Tokenizing builds a LexedText from configLexicon(), with a flag choosing lenient lexing. The
 * dumps render tokens or the parse tree's record through the name functions tokenTypeText and
 * ruleTypeText.
 */
#include "Parsing/ConfigFile/Parser.hpp"

#include <utility>
#include <vector>

#include "Common/Utf8.hpp"
#include "Parsing/ConfigFile/Grammar.hpp"
#include "Parsing/ConfigFile/Language.hpp"
#include "Parsing/ConfigFile/Lexer.hpp"

namespace tarnwick::parsing::configfile {

namespace {

// The parse's arena stores rule tags and token types in a byte.
static_assert(base::EnumInfo<TokenType>::names.size() < 128);
static_assert(base::EnumInfo<RuleType>::names.size() < 128);

// Renders each token with showConfigToken in lexed order and wraps the results in one bracketed
// list.
base::Renderer showTokens(const base::LexedText<TokenType>& tokens) {
    std::vector<base::Renderer> items;
    for (const base::Token<TokenType>& token : tokens.all()) {
        items.push_back(showConfigToken(token));
    }
    return base::showsBracketList(std::move(items));
}

} // namespace

// A function-local static, so the grammar table is turned into a parser once, on the first call,
// with initialization the language makes thread-safe; every later caller gets the same object. The
// last argument is the token-type count, 33 here.
const base::Parser<TokenType, RuleType>& configParser() {
    static const base::Parser<TokenType, RuleType> parser = base::parseWithEnumGrammar<TokenType, RuleType>(
        configGrammar(), RuleType::RStart, base::EnumInfo<TokenType>::names.size());
    return parser;
}

// The code points are packed into UTF-8 and handed to the owning UTF-8 parse, so both entry points
// share one parse path.
ConfigTree parseConfig(std::u32string text) {
    return parseConfigUtf8(common::packAndFree(text));
}

ConfigTree parseConfigUtf8(std::string text) {
    return base::parseLanguage<ConfigLanguage>(configParser(), std::move(text));
}

// Uses the same shared parser as parseConfigUtf8; only who owns the text differs.
ConfigTree parseConfigUtf8Borrowed(std::string_view text) {
    return base::parseBorrowed<ConfigLanguage>(configParser(), text);
}

base::LexedText<TokenType> tokenizeConfig(std::u32string text) {
    return tokenizeConfigUtf8(common::packAndFree(text));
}

// The true flag is the only difference from tokenizeConfigUtf8, which passes false.
base::LexedText<TokenType> tokenizeConfigLenient(std::u32string text) {
    return base::LexedText<TokenType>(common::packAndFree(text), configLexicon(), true);
}

base::LexedText<TokenType> tokenizeConfigUtf8(std::string text) {
    return base::LexedText<TokenType>(std::move(text), configLexicon(), false);
}

base::Renderer showConfigToken(const base::Token<TokenType>& token) {
    return base::showToken<TokenType>(tokenTypeText, token);
}

// Runs a full parse and renders the tree's plain record. Because parseConfig takes its string by
// value, the caller's text is copied into it.
base::Renderer dumpConfigTree(const std::u32string& text) {
    return base::showParseTree<TokenType, RuleType>(tokenTypeText, ruleTypeText, parseConfig(text).record());
}

base::Renderer printConfigTokens(const std::u32string& text) {
    return showTokens(tokenizeConfig(text));
}

base::Renderer printConfigTokensLenient(const std::u32string& text) {
    return showTokens(tokenizeConfigLenient(text));
}

} // namespace tarnwick::parsing::configfile
