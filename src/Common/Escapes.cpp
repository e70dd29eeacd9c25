/*
 * Decodes backslash escapes in a literal's body in one left-to-right pass, copying plain
 * characters and translating each escape.
 */
#include "Common/Escapes.hpp"

namespace tarnwick::common {

std::optional<std::u32string> decodeEscapes(std::u32string_view body) {
    std::u32string value;
    value.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != U'\\') {
            value += body[i];
            continue;
        }
        // A backslash at the very end has no character to escape, so the whole decode fails.
        if (++i == body.size()) {
            return std::nullopt;
        }
        switch (const char32_t escaped = body[i]) {
        case U'r':
            value += U'\r';
            break;
        case U'n':
            value += U'\n';
            break;
        case U't':
            value += U'\t';
            break;
        case U'\'':
        case U'"':
        case U'\\':
            value += escaped;
            break;
        default:
            return std::nullopt;
        }
    }
    return value;
}

} // namespace tarnwick::common
