#pragma once

// What every fuzz target shares: the program's fatal error is an expected
// outcome, so a target runs its work through expectFatal; any other
// exception leaves the target and is reported as a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Common/FatalError.hpp"

namespace tarnwick::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs work: nothing when it finished, the message when it ended in a
// FatalError.
template <class Work>
std::optional<std::string> fatalMessage(Work&& work) {
    try {
        work();
        return std::nullopt;
    } catch (const FatalError& e) {
        return std::string(e.what());
    }
}

// Runs work; true when it finished, false when it ended in a FatalError.
template <class Work>
bool expectFatal(Work&& work) {
    return !fatalMessage(work).has_value();
}

// A broken invariant of the code under test: stops at once, so that the
// fuzzer keeps the input.
inline void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace tarnwick::fuzz
