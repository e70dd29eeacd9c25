/*
 * Re-types code-point name tokens that spell a keyword, delegating the lookup to the keywordOf
 * template in Language.hpp.
 */
#include "Parsing/Tarnwick/Keywords.hpp"

#include "Parsing/Tarnwick/Language.hpp"

namespace tarnwick::parsing::tarnwick {

base::Token<TokenType> applyKeywords(base::Token<TokenType> token) {
    token.tokType = keywordType(token.tokType, token.tokImage);
    return token;
}

// Passing the data pointer and size lets the same keywordOf template serve code-point images here
// and byte images in PartsLanguage::retype.
TokenType keywordType(TokenType type, std::u32string_view image) {
    return keywordOf(type, image.data(), image.size());
}

} // namespace tarnwick::parsing::tarnwick
