#pragma once

// What the generic tokenizer needs to read the configuration language: the
// ordered matchers, the skip test and the keyword re-typing.

#include <string>
#include <unordered_map>
#include <vector>

#include "Parsing/Base/Definitions.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

using ConfigToken = base::Token<TokenType>;

// Comments and whitespace: they travel in the next kept token's prefix.
bool isIgnorable(const ConfigToken& token);

// A name whose whole text is a keyword becomes that keyword's token; every
// other field, the prefix included, stays.
ConfigToken applyKeywords(ConfigToken token);

const std::unordered_map<std::u32string, TokenType>& keywordTable();

// Priority order: the first matcher with a non-zero length wins, so comments
// come before everything, names before numbers, floats before integers and
// single characters last.
const std::vector<base::TokenMatcher<TokenType>>& configMatchers();

} // namespace tarnwick::parsing::configfile
