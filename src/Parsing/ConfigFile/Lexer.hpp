#pragma once

// What the generic tokenizer needs to read the configuration language: the
// ordered matchers, the skip test and the keyword re-typing.
// Nothing here is called by the run; Parsing/ConfigFile operations, tested in tests/Parsing/ConfigFile/LexerTest.cpp.

#include <string>
#include <unordered_map>
#include <vector>

#include "Parsing/Base/Definitions.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/Tokenizer.hpp"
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

// The first match of configMatchers at the front of the text, length 0 for
// none, measured in one pass by the language's scanner.
base::TokenMatch<TokenType> firstConfigMatch(std::u32string_view rest);

// The keyword that a name's text spells, or TName.
TokenType keywordType(TokenType type, std::u32string_view image);

// The language as the parse reads it from bytes.
const base::Lexicon<TokenType>& configLexicon();

} // namespace tarnwick::parsing::configfile
