#pragma once

// Stand-in until the parsing framework lands: only the matcher result.

#include <cstdint>

namespace tarnwick::parsing::base {

template <class T>
struct TokenMatch {
    T type;
    int32_t length;
};

} // namespace tarnwick::parsing::base
