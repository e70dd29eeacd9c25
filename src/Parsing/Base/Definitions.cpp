/*
 * Raises a FatalError for each failed record selector or non-exhaustive match, appends a number's
 * decimal digits to Text, and moves a line/column position over text.
 */
#include "Parsing/Base/Definitions.hpp"

#include <string>

#include "Common/FatalError.hpp"

namespace tarnwick::parsing::base {

void tokPrefixSelectorError() {
    throw FatalError("No match in record selector tokPrefix");
}

void ruleTypeSelectorError() {
    throw FatalError("No match in record selector ruleType");
}

void ruleChildrenSelectorError() {
    throw FatalError("No match in record selector ruleChildren");
}

void tokTokenSelectorError() {
    throw FatalError("No match in record selector tokToken");
}

void tokensNoMatchError() {
    throw FatalError("Parsing/Base/Definitions, lines 85 to 86: Non-exhaustive patterns in function tokens");
}

void foldParseTree2NoMatchError() {
    throw FatalError("Parsing/Base/Definitions: Non-exhaustive patterns in function foldParseTree2");
}

namespace detail {

// Widens each character of std::to_string's result to char32_t, so -12 appends '-', '1', '2'.
void appendDecimal(Text& out, int32_t value) {
    for (char digit : std::to_string(value)) {
        out += static_cast<char32_t>(digit);
    }
}

} // namespace detail

// A newline moves to the next line at column 1, a carriage return leaves the position unchanged,
// and every other character adds one column: (1,1) over "ab\ncd" gives (2,3).
LineColumn advanceLineColumn(int32_t line, int32_t column, TextView text) {
    // Positions are 32-bit and wrap like the system's integers rather than
    // overflowing into undefined behaviour.
    auto next = [](int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); };
    for (char32_t c : text) {
        if (c == U'\n') {
            line = next(line);
            column = 1;
        } else if (c != U'\r') {
            column = next(column);
        }
    }
    return {line, column};
}

} // namespace tarnwick::parsing::base
