#pragma once

#include <stdexcept>
#include <string>

namespace tarnwick {

// The one failure of the system: it carries the exact text that the program
// prints before it exits with status 1. Only main catches it.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message);
};

} // namespace tarnwick
