#pragma once

// The entry of the level-parts language: model file text in, parse tree out.

#include <string>
#include <string_view>
#include <vector>

#include "Parsing/Base/LexedText.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Parsing/Base/ParsedTree.hpp"
#include "Parsing/Base/ShowList.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

using PartsToken = base::Token<TokenType>;
// A parsed model text (it is its root node), a node within it, and the
// children of a rule node.
using PartsTree = base::ParsedTree<TokenType, RuleType>;
using PartsNode = base::TreeView<TokenType, RuleType>;
using PartsNodes = base::ChildNodes<TokenType, RuleType>;

// Comments and whitespace: they travel in the prefix of the next kept token.
// Not called by the run; a Parsing/Tarnwick operation, tested in tests/Parsing/Tarnwick/ParserTest.cpp.
bool isIgnorable(const PartsToken& token);

// The matchers in priority order; the first non-zero length wins.
// Not called by the run; a Parsing/Tarnwick operation, tested in tests/Parsing/Tarnwick/ParserTest.cpp.
const std::vector<base::TokenMatcher<TokenType>>& partsMatchers();

// The first match of partsMatchers at the front of the text, length 0 for
// none, measured in one pass by the language's scanner.
// Not called by the run; a Parsing/Tarnwick operation, tested in tests/Parsing/Tarnwick/ParserTest.cpp.
base::TokenMatch<TokenType> firstPartsMatch(std::u32string_view rest);

// The language as the parse reads it from bytes.
// Not called by the run; a Parsing/Tarnwick operation, tested in tests/Parsing/Tarnwick/BytesTest.cpp.
const base::Lexicon<TokenType>& partsLexicon();

const base::Parser<TokenType, RuleType>& partsParser();

// The RStart tree of a model file. Tokens are read only as far as the parse
// gets, so of a lexical and a syntax error the earlier one is reported:
// "Line L, char C: No token match" or "Line L, char C: No rule match including this".
// Not called by the run; a Parsing/Tarnwick operation, tested in tests/Parsing/Tarnwick/ParserTest.cpp.
PartsTree parseParts(std::u32string text);

// The same for a text of UTF-8 bytes, as a file's text is read; the tree
// keeps it. Lines, columns and images are still counted in code points.
PartsTree parsePartsUtf8(std::string text);

// For inspecting the language during development; nothing in a run calls
// these. The token lists are the ones parseParts reads, made whole; the
// lenient forms end the list where no matcher matches instead of failing.
// They are Parsing/Tarnwick operations all the same, tested in tests/Parsing/Tarnwick/{ParserTest,BytesTest}.cpp.
base::LexedText<TokenType> lexParts(std::u32string text);
base::LexedText<TokenType> lexPartsUtf8(std::string text);
std::vector<PartsToken> tokenizeParts(std::u32string text);
std::vector<PartsToken> tokenizePartsLenient(std::u32string text);
base::Renderer showPartsToken(const PartsToken& token);
std::u32string printPartsTokens(std::u32string text);
std::u32string printPartsTokensLenient(std::u32string text);
std::u32string dumpPartsTree(std::u32string text);

} // namespace tarnwick::parsing::tarnwick
