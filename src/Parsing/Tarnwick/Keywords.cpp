#include "Parsing/Tarnwick/Keywords.hpp"

#include <string>
#include <unordered_map>

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;

const std::unordered_map<std::u32string, TokenType>& keywordTable() {
    static const std::unordered_map<std::u32string, TokenType> table = {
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
    return table;
}

} // namespace

base::Token<TokenType> applyKeywords(base::Token<TokenType> token) {
    if (token.tokType != TT::TName) {
        return token;
    }
    const auto found = keywordTable().find(token.tokImage);
    if (found != keywordTable().end()) {
        token.tokType = found->second;
    }
    return token;
}

} // namespace tarnwick::parsing::tarnwick
