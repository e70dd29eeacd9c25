#pragma once

// Lines and columns of places in a text of UTF-8 (or packed) bytes, found
// on demand: the first question counts the whole text once and keeps the
// position at every 256th byte, so each later one counts at most 255 bytes.
// Positions follow the token rules: only a line feed starts a line, a
// carriage return does not move, every other code point is one column.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Parsing/Base/LineColumn.hpp"

namespace tarnwick::parsing::base {

// The position after the bytes, from the given one.
LineColumn advanceOverBytes(LineColumn from, std::string_view bytes);

class TextPositions {
public:
    explicit TextPositions(std::string_view text) : text_(text) {}

    LineColumn at(std::size_t offset) const;

private:
    static constexpr std::size_t kStep = 256;

    std::string_view text_;
    mutable std::vector<LineColumn> marks_; // at offsets 0, 256, 512, ...
};

} // namespace tarnwick::parsing::base
