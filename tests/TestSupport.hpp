#pragma once

#include <functional>
#include <string>

#include "Common/FatalError.hpp"

namespace tarnwick {

// The text of the fatal error that `run` raises, or "(no error)", so that a
// test can compare the whole message in one expectation.
inline std::string fatalText(const std::function<void()>& run) {
    try {
        run();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace tarnwick
