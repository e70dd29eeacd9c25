/*
 * Writes decimal numbers into Text, one code point per ASCII digit or sign.
 */
#include "Parsing/Base/Printers.hpp"

#include <string>

namespace tarnwick::parsing::base::detail {

void appendDecimal(Text& out, int32_t value) {
    for (char digit : std::to_string(value)) {
        out += static_cast<char32_t>(digit);
    }
}

} // namespace tarnwick::parsing::base::detail
