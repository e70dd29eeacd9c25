#pragma once

// The configuration language's token matchers and the small scanners they are
// built from. Each is an automaton over (state, count, text): count is what
// has been matched before the text, and every non-zero result includes it.
// A matcher answers with its own token type and length 0 when it does not
// apply; the tokenizer calls it with state 0 and count 0.
// Nothing here is called by the run; Parsing/ConfigFile matchers, tested in tests/Parsing/ConfigFile/MatchersTest.cpp.

#include <cstdint>
#include <string_view>

#include "Parsing/Base/Tokenizer.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

using Match = base::TokenMatch<TokenType>;

bool isNameChar(char32_t c);
bool isHexDigit(char32_t c);
char32_t closingDelimiter(char32_t opening);

Match matchTSingleLineComment(int32_t state, int32_t count, std::u32string_view text);
Match matchTMultiLineComment(int32_t state, int32_t count, std::u32string_view text);
Match matchTWhitespace(int32_t state, int32_t count, std::u32string_view text);
Match matchTName(int32_t state, int32_t count, std::u32string_view text);
Match matchTFloatLiteral(int32_t state, int32_t count, std::u32string_view text);
Match matchTIntLiteral(int32_t state, int32_t count, std::u32string_view text);
Match matchTStringLiteral(int32_t state, int32_t count, std::u32string_view text);

Match matchTAssign(int32_t state, int32_t count, std::u32string_view text);
Match matchTColon(int32_t state, int32_t count, std::u32string_view text);
Match matchTComma(int32_t state, int32_t count, std::u32string_view text);
Match matchTLBrace(int32_t state, int32_t count, std::u32string_view text);
Match matchTLBracket(int32_t state, int32_t count, std::u32string_view text);
Match matchTLPar(int32_t state, int32_t count, std::u32string_view text);
Match matchTPeriod(int32_t state, int32_t count, std::u32string_view text);
Match matchTRBrace(int32_t state, int32_t count, std::u32string_view text);
Match matchTRBracket(int32_t state, int32_t count, std::u32string_view text);
Match matchTRPar(int32_t state, int32_t count, std::u32string_view text);
Match matchTSemicolon(int32_t state, int32_t count, std::u32string_view text);

// Scanners: each returns count plus the characters it matched, or 0.
int32_t matchDigits(int32_t state, int32_t count, std::u32string_view text);
int32_t matchUnsignedInt(int32_t state, int32_t count, std::u32string_view text);
int32_t matchMantissa(int32_t state, int32_t count, std::u32string_view text);
int32_t matchExponent(int32_t state, int32_t count, std::u32string_view text);
int32_t matchHexLiteral(int32_t state, int32_t count, std::u32string_view text);
int32_t matchStringChar(int32_t state, int32_t count, std::u32string_view text);
int32_t matchDelimitedBody(int32_t count, char32_t closing, std::u32string_view text);
int32_t matchCommentSegment(int32_t state, int32_t count, std::u32string_view text);

} // namespace tarnwick::parsing::configfile
