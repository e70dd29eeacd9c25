#include "Parsing/Tarnwick/Keywords.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;

constexpr std::pair<std::u32string_view, TokenType> kKeywords[] = {
    {U"sequence", TT::TKeySequence},
    {U"if", TT::TKeyIf},
    {U"else", TT::TKeyElse},
    {U"brush", TT::TKeyBrush},
    {U"B", TT::TKeyB},
    {U"T", TT::TKeyT},
    {U"W", TT::TKeyW},
    {U"E", TT::TKeyE},
    {U"N", TT::TKeyN},
    {U"S", TT::TKeyS},
    {U"p0", TT::TKeyP0},
    {U"uv", TT::TKeyUV},
    {U"mat", TT::TKeyMat},
    {U"mUV", TT::TKeyMUV},
    {U"mScale", TT::TKeyMScale},
    {U"mShift", TT::TKeyMShift},
    {U"mUVRotH", TT::TKeyMUVRotH},
    {U"mUVRotP", TT::TKeyMUVRotP},
    {U"mUVRotB", TT::TKeyMUVRotB},
    {U"mUAdd", TT::TKeyMUAdd},
    {U"mVAdd", TT::TKeyMVAdd},
    {U"x", TT::TKeyX},
    {U"y", TT::TKeyY},
    {U"z", TT::TKeyZ},
    {U"material", TT::TKeyMaterial},
};

} // namespace

base::Token<TokenType> applyKeywords(base::Token<TokenType> token) {
    token.tokType = keywordType(token.tokType, token.tokImage);
    return token;
}

TokenType keywordType(TokenType type, std::u32string_view image) {
    if (type != TT::TName || image.size() > 8) {
        return type;
    }
    for (const auto& [text, keyword] : kKeywords) {
        if (image == text) {
            return keyword;
        }
    }
    return type;
}

} // namespace tarnwick::parsing::tarnwick
