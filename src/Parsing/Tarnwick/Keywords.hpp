#pragma once
// Nothing here is called by the run; Parsing/Tarnwick operations, tested in tests/Parsing/Tarnwick/KeywordsTest.cpp.

#include <string_view>

#include "Parsing/Base/Token.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

// Keywords are read as names and re-typed afterwards: a TName token whose
// text is exactly a keyword (case included) takes the keyword's type; every
// other field, the token variant included, stays. Other tokens pass as they are.
base::Token<TokenType> applyKeywords(base::Token<TokenType> token);

// The keyword that a name's text spells, or the type unchanged.
TokenType keywordType(TokenType type, std::u32string_view image);

} // namespace tarnwick::parsing::tarnwick
