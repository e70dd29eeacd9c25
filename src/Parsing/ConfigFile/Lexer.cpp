/*
 * Adapts the configuration language to the generic tokenizer over UTF-32 text. The skip test and
 * keyword re-typing reuse the definitions that ConfigLanguage uses for bytes, and the keyword
 * table is built once from the same word list. firstConfigMatch gets its token from the language's
 * scanner in one call.
 */
#include "Parsing/ConfigFile/Lexer.hpp"

#include "Parsing/Base/LexiconOf.hpp"
#include "Parsing/ConfigFile/Language.hpp"
#include "Parsing/ConfigFile/Matchers.hpp"

namespace tarnwick::parsing::configfile {

// This is the same cut as ConfigLanguage::skipped: types ordered before TInclude are skipped in
// both readings, so the two tests must change together.
bool isIgnorable(const ConfigToken& token) {
    return token.tokType < TokenType::TInclude;
}

ConfigToken applyKeywords(ConfigToken token) {
    token.tokType = keywordType(token.tokType, token.tokImage);
    return token;
}

TokenType keywordType(TokenType type, std::u32string_view image) {
    return keywordOf(type, image.data(), image.size());
}

// Built on the first call. Each word's characters are widened one by one to char32_t, which keeps
// their values for ASCII words like these.
const std::unordered_map<std::u32string, TokenType>& keywordTable() {
    static const std::unordered_map<std::u32string, TokenType> table = [] {
        std::unordered_map<std::u32string, TokenType> out;
        for (const auto& [text, keyword] : kKeywordWords) {
            out.emplace(std::u32string(text.begin(), text.end()), keyword);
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

// Empty text and text the scanner cannot match both yield TEOF with length 0; only the remaining
// text tells them apart.
base::TokenMatch<TokenType> firstConfigMatch(std::u32string_view rest) {
    if (rest.empty()) {
        return {TokenType::TEOF, 0};
    }
    const base::RawMatch<TokenType> match = scanConfigToken(rest.data(), rest.data() + rest.size());
    if (match.length == 0) {
        return {TokenType::TEOF, 0};
    }
    return {match.type, static_cast<int32_t>(match.length)};
}

const base::Lexicon<TokenType>& configLexicon() {
    return base::lexiconOf<ConfigLanguage>();
}

} // namespace tarnwick::parsing::configfile
