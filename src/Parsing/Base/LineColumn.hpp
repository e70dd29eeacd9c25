#pragma once

// Token positions: lines and columns from 1, columns in code points.

#include <cstdint>
#include <string_view>

namespace tarnwick::parsing::base {

struct LineColumn {
    int32_t line;
    int32_t column;
    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

// Only a line feed starts a new line; a carriage return does not move and
// every other code point, a tab included, is one column. Positions are
// 32-bit and wrap like the system's integers.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/DefinitionsTest.cpp.
LineColumn advanceLineColumn(int32_t line, int32_t column, std::u32string_view text);

} // namespace tarnwick::parsing::base
