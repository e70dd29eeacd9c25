#include "Parsing/ConfigFile/Lexer.hpp"

#include "Parsing/ConfigFile/Matchers.hpp"

namespace tarnwick::parsing::configfile {

bool isIgnorable(const ConfigToken& token) {
    return token.tokType < TokenType::TInclude;
}

ConfigToken applyKeywords(ConfigToken token) {
    if (token.tokType != TokenType::TName) {
        return token;
    }
    const auto& keywords = keywordTable();
    const auto found = keywords.find(token.tokImage);
    if (found != keywords.end()) {
        token.tokType = found->second;
    }
    return token;
}

const std::unordered_map<std::u32string, TokenType>& keywordTable() {
    static const std::unordered_map<std::u32string, TokenType> table = {
        {U"bool", TokenType::TKeyBool},     {U"double", TokenType::TKeyDouble},
        {U"false", TokenType::TKeyFalse},   {U"float", TokenType::TKeyFloat},
        {U"int", TokenType::TKeyInt},       {U"long", TokenType::TKeyLong},
        {U"string", TokenType::TKeyString}, {U"strings", TokenType::TKeyStrings},
        {U"true", TokenType::TKeyTrue},     {U"rgb", TokenType::TKeyRGB},
        {U"rgba", TokenType::TKeyRGBA},     {U"vec3", TokenType::TKeyVec3},
        {U"vec4", TokenType::TKeyVec4},
    };
    return table;
}

const std::vector<base::TokenMatcher<TokenType>>& configMatchers() {
    static const std::vector<base::TokenMatcher<TokenType>> matchers = {
        matchTSingleLineComment, matchTMultiLineComment, matchTWhitespace, matchTName,    matchTFloatLiteral,
        matchTIntLiteral,        matchTStringLiteral,    matchTAssign,     matchTColon,   matchTComma,
        matchTLBrace,            matchTLBracket,         matchTLPar,       matchTPeriod,  matchTRBrace,
        matchTRBracket,          matchTRPar,             matchTSemicolon,
    };
    return matchers;
}

} // namespace tarnwick::parsing::configfile
