/*
 * Raises the parser's fatal failures: each function builds one message and throws it as a
 * FatalError, so no call returns. Failures tied to a text position open with "Line L, char C"; the
 * grammar and token-list failures name the operation instead.
 */
#include "Parsing/Base/Parser.hpp"

#include <string>

#include "Common/FatalError.hpp"

namespace tarnwick::parsing::base {

namespace {

std::string position(int32_t line, int32_t column) {
    return "Line " + std::to_string(line) + ", char " + std::to_string(column);
}

} // namespace

void errorNoTokenMatch(int32_t line, int32_t column) {
    throw FatalError(position(line, column) + ": No token match");
}

void errorNegativeTokenLength(int32_t line, int32_t column, int32_t length) {
    // The length goes in as given, so -2 ends the message with "negative length -2".
    throw FatalError(position(line, column) + ": Token matcher returned the negative length " +
                     std::to_string(length));
}

void errorNoSliceTokenMatch(int32_t line, int32_t column) {
    throw FatalError(position(line, column) + ": No slice token match");
}

void errorNegativeSliceLength(int32_t line, int32_t column, int32_t length) {
    throw FatalError(position(line, column) + ": Slice matcher returned the negative length " +
                     std::to_string(length));
}

void xGrammarInternalError(int32_t ruleIndex, int32_t state) {
    throw FatalError("error in parseWithXGrammarI: ruleIndex = " + std::to_string(ruleIndex) +
                     ", state = " + std::to_string(state));
}

void xGrammarIndexError(int64_t index, std::size_t length) {
    // Prints the index and the length it was checked against as a pair, e.g. "(5,3)".
    throw FatalError("Parsing/Base/Parser.parseWithXGrammarI: grammar index out of bounds (" +
                     std::to_string(index) + "," + std::to_string(length) + ")");
}

void simpleTokenStepError(const char* step) {
    throw FatalError(std::string("Parsing/Base/Parser: Non-exhaustive patterns in function ") + step);
}

void errorNoRuleMatchAt(int32_t line, int32_t column) {
    throw FatalError(position(line, column) + ": No rule match including this");
}

void emptyTokenListError() {
    throw FatalError("Parsing/Base/Parser: parseTokens: Pattern match failure on an empty token list");
}

} // namespace tarnwick::parsing::base
