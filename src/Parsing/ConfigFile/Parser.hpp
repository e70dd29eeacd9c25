#pragma once

// From configuration text to its parse tree, plus token and tree dumps for
// debugging.

#include <string>
#include <string_view>

#include "Parsing/Base/LexedText.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Parsing/Base/ParsedTree.hpp"
#include "Parsing/Base/ShowList.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

// A parsed configuration text (it is its root node), and a node within it.
using ConfigTree = base::ParsedTree<TokenType, RuleType>;
using ConfigNode = base::TreeView<TokenType, RuleType>;
using ConfigNodes = base::ChildNodes<TokenType, RuleType>;
// The same tree as plain records.
using ConfigRecord = base::ParseTree<TokenType, RuleType>;

const base::Parser<TokenType, RuleType>& configParser();

// The root is always an RStart rule node. Tokens are made as the parser asks
// for them, so of a lexical and a syntax error the earlier one is reported:
// "Line L, char C: No token match" or "Line L, char C: No rule match
// including this". The tree keeps the text.
// Not called by the run; a Parsing/ConfigFile operation, tested in tests/Parsing/ConfigFile/ParserTest.cpp.
ConfigTree parseConfig(std::u32string text);

// The same for a text of UTF-8 bytes, as a file's text is read: the tree
// keeps it, or reads it where the caller keeps it alive while the tree is
// used. Lines, columns and images are still counted in code points.
// parseConfigUtf8 is not called by the run, which borrows; tested in tests/Parsing/ConfigFile/BytesTest.cpp.
ConfigTree parseConfigUtf8(std::string text);
ConfigTree parseConfigUtf8Borrowed(std::string_view text);

// Not called by the run; Parsing/ConfigFile operations, tested in tests/Parsing/ConfigFile/{LexerTest,BytesTest}.cpp.
base::LexedText<TokenType> tokenizeConfig(std::u32string text);
base::LexedText<TokenType> tokenizeConfigLenient(std::u32string text);
base::LexedText<TokenType> tokenizeConfigUtf8(std::string text);

// Debugging dumps; the program itself never calls them.
// They are Parsing/ConfigFile operations all the same, tested in tests/Parsing/ConfigFile/ParserTest.cpp.
base::Renderer showConfigToken(const base::Token<TokenType>& token);
base::Renderer dumpConfigTree(const std::u32string& text);
base::Renderer printConfigTokens(const std::u32string& text);
// Stops at the first character no matcher accepts instead of failing there.
base::Renderer printConfigTokensLenient(const std::u32string& text);

} // namespace tarnwick::parsing::configfile
