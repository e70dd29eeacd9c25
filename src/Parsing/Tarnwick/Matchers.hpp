#pragma once

// The token matchers of the level-parts language. Each one measures the token
// of its type at the start of the remaining input and never fails: a length
// of 0 means no match. The two integers are the matcher's own automaton
// state and the characters already accepted; the tokenizer passes 0, 0.
// Matchers that have no automaton ignore them.
// Nothing here is called by the run; Parsing/Tarnwick operations, tested in tests/Parsing/Tarnwick/MatchersTest.cpp.

#include <cstdint>
#include <string_view>

#include "Parsing/Base/Tokenizer.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

using Match = base::TokenMatch<TokenType>;

// Comments: "//" up to and including its line end; "/*" up to the first "*/".
Match matchTSingleLineComment(int32_t state, int32_t count, std::u32string_view rest);
Match matchTMultiLineComment(int32_t state, int32_t count, std::u32string_view rest);

// Names and whitespace.
bool isNameChar(char32_t c);
Match matchTWhitespace(int32_t state, int32_t count, std::u32string_view rest);
Match matchTName(int32_t state, int32_t count, std::u32string_view rest);

// Unsigned number literals.
Match matchTFloatLiteral(int32_t state, int32_t count, std::u32string_view rest);
Match matchTIntLiteral(int32_t state, int32_t count, std::u32string_view rest);

// A double-quoted string literal with backslash escapes, kept as written.
Match matchTStringLiteral(int32_t state, int32_t count, std::u32string_view rest);

// Punctuation.
Match matchTDoubleAnd(int32_t state, int32_t count, std::u32string_view rest);
Match matchTDoublePipe(int32_t state, int32_t count, std::u32string_view rest);
Match matchTAssign(int32_t state, int32_t count, std::u32string_view rest);
Match matchTComma(int32_t state, int32_t count, std::u32string_view rest);
Match matchTExclamation(int32_t state, int32_t count, std::u32string_view rest);
Match matchTLBrace(int32_t state, int32_t count, std::u32string_view rest);
Match matchTLPar(int32_t state, int32_t count, std::u32string_view rest);
Match matchTMinus(int32_t state, int32_t count, std::u32string_view rest);
Match matchTPlus(int32_t state, int32_t count, std::u32string_view rest);
Match matchTRBrace(int32_t state, int32_t count, std::u32string_view rest);
Match matchTRPar(int32_t state, int32_t count, std::u32string_view rest);

} // namespace tarnwick::parsing::tarnwick
