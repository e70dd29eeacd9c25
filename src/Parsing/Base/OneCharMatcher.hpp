#pragma once

// The matcher of a one-character token, the same shape in both languages:
// length 1 when the text starts with the character, else 0. It ignores the
// state and count it is called with.
// Nothing here is called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/MatchersTest.cpp.

#include <cstdint>

#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

template <auto type, char32_t character>
TokenMatch<decltype(type)> matchOneChar(int32_t /*state*/, int32_t /*count*/, TextView rest) {
    return {type, !rest.empty() && rest.front() == character ? 1 : 0};
}

} // namespace tarnwick::parsing::base
