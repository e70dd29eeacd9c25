#pragma once

#include "Parsing/Base/Definitions.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

// Keywords are read as names and re-typed afterwards: a TName token whose
// text is exactly a keyword (case included) takes the keyword's type; every
// other field, the token variant included, stays. Other tokens pass as they are.
base::Token<TokenType> applyKeywords(base::Token<TokenType> token);

} // namespace tarnwick::parsing::tarnwick
