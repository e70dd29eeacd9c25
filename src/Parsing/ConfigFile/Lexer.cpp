#include "Parsing/ConfigFile/Lexer.hpp"

#include "Parsing/ConfigFile/Matchers.hpp"

namespace tarnwick::parsing::configfile {

namespace {

constexpr std::pair<std::u32string_view, TokenType> kKeywords[] = {
    {U"bool", TokenType::TKeyBool},     {U"double", TokenType::TKeyDouble}, {U"false", TokenType::TKeyFalse},
    {U"float", TokenType::TKeyFloat},   {U"int", TokenType::TKeyInt},       {U"long", TokenType::TKeyLong},
    {U"string", TokenType::TKeyString}, {U"strings", TokenType::TKeyStrings}, {U"true", TokenType::TKeyTrue},
    {U"rgb", TokenType::TKeyRGB},       {U"rgba", TokenType::TKeyRGBA},     {U"vec3", TokenType::TKeyVec3},
    {U"vec4", TokenType::TKeyVec4},
};

} // namespace

bool isIgnorable(const ConfigToken& token) {
    return token.tokType < TokenType::TInclude;
}

ConfigToken applyKeywords(ConfigToken token) {
    token.tokType = keywordType(token.tokType, token.tokImage);
    return token;
}

TokenType keywordType(TokenType type, std::u32string_view image) {
    if (type != TokenType::TName || image.size() < 3 || image.size() > 7) {
        return type;
    }
    for (const auto& [text, keyword] : kKeywords) {
        if (image == text) {
            return keyword;
        }
    }
    return type;
}

const std::unordered_map<std::u32string, TokenType>& keywordTable() {
    static const std::unordered_map<std::u32string, TokenType> table = [] {
        std::unordered_map<std::u32string, TokenType> out;
        for (const auto& [text, keyword] : kKeywords) {
            out.emplace(text, keyword);
        }
        return out;
    }();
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

base::TokenMatch<TokenType> firstConfigMatch(std::u32string_view rest) {
    const auto first = [rest](auto... matchers) {
        base::TokenMatch<TokenType> match{TokenType::TEOF, 0};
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
    case U'+':
    case U'-':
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
    case U'.':
        return first(matchTFloatLiteral, matchTPeriod);
    case U'"':
    case U'\\':
        return first(matchTStringLiteral);
    case U'=':
        return first(matchTAssign);
    case U':':
        return first(matchTColon);
    case U',':
        return first(matchTComma);
    case U'{':
        return first(matchTLBrace);
    case U'[':
        return first(matchTLBracket);
    case U'(':
        return first(matchTLPar);
    case U'}':
        return first(matchTRBrace);
    case U']':
        return first(matchTRBracket);
    case U')':
        return first(matchTRPar);
    case U';':
        return first(matchTSemicolon);
    default:
        return isNameChar(c) ? first(matchTName) : base::TokenMatch<TokenType>{TokenType::TEOF, 0};
    }
}

const base::Lexicon<TokenType>& configLexicon() {
    static const base::Lexicon<TokenType> lexicon{
        firstConfigMatch, [](TokenType type) { return type < TokenType::TInclude; }, keywordType, TokenType::TEOF};
    return lexicon;
}

} // namespace tarnwick::parsing::configfile
