/*
 * Maps byte offsets of a text to lines and columns: on its first call, at fills marks_ by counting
 * the text in whole 256-byte blocks, then starts each answer from the mark of the offset's block.
 */
#include "Parsing/Base/TextPositions.hpp"

namespace tarnwick::parsing::base {

LineColumn advanceOverBytes(LineColumn from, std::string_view bytes) {
    // Unsigned arithmetic wraps as the system's integers do.
    auto line = static_cast<uint32_t>(from.line);
    auto column = static_cast<uint32_t>(from.column);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if (byte != '\r' && (byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {static_cast<int32_t>(line), static_cast<int32_t>(column)};
}

LineColumn TextPositions::at(std::size_t offset) const {
    if (marks_.empty()) {
        marks_.reserve(text_.size() / kStep + 1);
        LineColumn position{1, 1};
        marks_.push_back(position);
        for (std::size_t start = 0; start + kStep <= text_.size(); start += kStep) {
            position = advanceOverBytes(position, text_.substr(start, kStep));
            marks_.push_back(position);
        }
    }
    // Offset 600 starts from the mark at 512 and counts the remaining 88 bytes.
    const std::size_t mark = offset / kStep;
    return advanceOverBytes(marks_[mark], text_.substr(mark * kStep, offset - mark * kStep));
}

} // namespace tarnwick::parsing::base
