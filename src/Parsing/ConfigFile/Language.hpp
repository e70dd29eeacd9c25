#pragma once

// The configuration language as the parse reads it from bytes: its
// scanner, skip test, keyword re-typing and end-of-input type.

#include <cstddef>
#include <string_view>

#include "Parsing/Base/KeywordList.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/ConfigFile/Scanner.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

inline constexpr std::pair<std::string_view, TokenType> kKeywordWords[] = {
    {"bool", TokenType::TKeyBool},       {"double", TokenType::TKeyDouble}, {"false", TokenType::TKeyFalse},
    {"float", TokenType::TKeyFloat},     {"int", TokenType::TKeyInt},       {"long", TokenType::TKeyLong},
    {"string", TokenType::TKeyString},   {"strings", TokenType::TKeyStrings}, {"true", TokenType::TKeyTrue},
    {"rgb", TokenType::TKeyRGB},         {"rgba", TokenType::TKeyRGBA},     {"vec3", TokenType::TKeyVec3},
    {"vec4", TokenType::TKeyVec4},
};

inline constexpr base::KeywordList<TokenType, std::size(kKeywordWords)> kKeywords{kKeywordWords};

// The keyword a name's text spells; any other type or text stays as it is.
template <class Unit>
TokenType keywordOf(TokenType type, const Unit* image, std::size_t length) {
    return type == TokenType::TName ? kKeywords.find(image, length, type) : type;
}

struct ConfigLanguage {
    using Token = TokenType;
    static base::RawMatch<TokenType> scan(const char* at, const char* end) { return scanConfigToken(at, end); }
    static bool skipped(TokenType type) { return type < TokenType::TInclude; }
    static TokenType retype(TokenType type, std::string_view image) {
        return keywordOf(type, image.data(), image.size());
    }
    static constexpr TokenType eof = TokenType::TEOF;
};

} // namespace tarnwick::parsing::configfile
