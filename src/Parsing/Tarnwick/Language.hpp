/*
 * Describes the level-parts language to the generic byte-level parse. A table of keyword spellings
 * is compiled into a KeywordList. keywordOf looks names up in it for any character unit, so
 * code-point and byte paths share it. PartsLanguage is a trait with only static members:
 * scanPartsToken as its scanner, an ordinal skip test, keyword re-typing and the end-of-input
 * type.
 */
#pragma once

// The level-parts language as the parse reads it from bytes: its scanner,
// skip test, keyword re-typing and end-of-input type.

#include <cstddef>
#include <string_view>

#include "Parsing/Base/KeywordList.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Tarnwick/Scanner.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

// Spellings match exactly, case included, so "B" is a keyword and "b" a name. Single letters such
// as x or N become keywords, but the grammar's RAnyName takes every keyword as a name too.
inline constexpr std::pair<std::string_view, TokenType> kKeywordWords[] = {
    {"sequence", TokenType::TKeySequence}, {"if", TokenType::TKeyIf},         {"else", TokenType::TKeyElse},
    {"brush", TokenType::TKeyBrush},       {"B", TokenType::TKeyB},           {"T", TokenType::TKeyT},
    {"W", TokenType::TKeyW},               {"E", TokenType::TKeyE},           {"N", TokenType::TKeyN},
    {"S", TokenType::TKeyS},               {"p0", TokenType::TKeyP0},         {"uv", TokenType::TKeyUV},
    {"mat", TokenType::TKeyMat},           {"mUV", TokenType::TKeyMUV},       {"mScale", TokenType::TKeyMScale},
    {"mShift", TokenType::TKeyMShift},     {"mUVRotH", TokenType::TKeyMUVRotH}, {"mUVRotP", TokenType::TKeyMUVRotP},
    {"mUVRotB", TokenType::TKeyMUVRotB},   {"mUAdd", TokenType::TKeyMUAdd},   {"mVAdd", TokenType::TKeyMVAdd},
    {"x", TokenType::TKeyX},               {"y", TokenType::TKeyY},           {"z", TokenType::TKeyZ},
    {"material", TokenType::TKeyMaterial},
};

inline constexpr base::KeywordList<TokenType, std::size(kKeywordWords)> kKeywords{kKeywordWords};

// The keyword a name's text spells; any other type or text stays as it is.
template <class Unit>
TokenType keywordOf(TokenType type, const Unit* image, std::size_t length) {
    // Only TName tokens are looked up; `type` is passed as the value find returns when the text
    // spells no keyword.
    return type == TokenType::TName ? kKeywords.find(image, length, type) : type;
}

struct PartsLanguage {
    using Token = TokenType;
    static base::RawMatch<TokenType> scan(const char* at, const char* end) { return scanPartsToken(at, end); }
    // Skipping goes by ordinal: every type declared up to and including TWhitespace is dropped, so
    // any new skipped kind must be declared in that range.
    static bool skipped(TokenType type) { return static_cast<int32_t>(type) <= static_cast<int32_t>(TokenType::TWhitespace); }
    static TokenType retype(TokenType type, std::string_view image) {
        return keywordOf(type, image.data(), image.size());
    }
    // The type of the end-of-input token, which the start rule needs as its last item.
    static constexpr TokenType eof = TokenType::TEOF;
};

} // namespace tarnwick::parsing::tarnwick
