#include "Parsing/Base/LineColumn.hpp"

namespace tarnwick::parsing::base {

LineColumn advanceLineColumn(int32_t line, int32_t column, std::u32string_view text) {
    // Counted in unsigned arithmetic, which wraps instead of overflowing.
    auto l = static_cast<uint32_t>(line);
    auto c = static_cast<uint32_t>(column);
    for (const char32_t ch : text) {
        if (ch == U'\n') {
            ++l;
            c = 1;
        } else if (ch != U'\r') {
            ++c;
        }
    }
    return {static_cast<int32_t>(l), static_cast<int32_t>(c)};
}

} // namespace tarnwick::parsing::base
