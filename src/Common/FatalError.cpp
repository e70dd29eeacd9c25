/*
 * Builds the program's single fatal exception, handing the message to std::runtime_error.
 */
#include "Common/FatalError.hpp"

namespace tarnwick {

FatalError::FatalError(const std::string& message) : std::runtime_error(message) {}

} // namespace tarnwick
