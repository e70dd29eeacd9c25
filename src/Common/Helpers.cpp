#include "Common/Helpers.hpp"

#include <cmath>

namespace tarnwick::common {

float modFrac(float x, float y) {
    const float q = x / y;
    // The floor of a float is itself a float (infinities included), so no
    // integer type can overflow here. As an integer it has no negative zero:
    // a quotient of -0 floors to +0, which keeps the sign of x = -0.
    float t = std::floor(q);
    if (t == 0.0f) {
        t = 0.0f;
    }
    const float p = y * t;
    return x - p;
}

std::vector<std::string> chunkBytes(int32_t n, std::string_view bytes) {
    // A size below 1 is a caller's mistake even when there is nothing to cut.
    if (n < 1) {
        throw FatalError("chunkBytes: the chunk size must be at least 1, not " + std::to_string(n));
    }
    std::vector<std::string> pieces;
    const auto size = static_cast<std::size_t>(n);
    pieces.reserve((bytes.size() + size - 1) / size);
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        pieces.emplace_back(bytes.substr(at, size));
    }
    return pieces;
}

std::u32string dropLeadingPlus(std::u32string_view text) {
    if (text.starts_with(U'+')) {
        text.remove_prefix(1);
    }
    return std::u32string(text);
}

} // namespace tarnwick::common
