#pragma once

// How a failed file operation is reported: the path, the operation, the kind
// of failure and the system's description, as one fatal error.

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

// "<path>: <operation>: <kind> (<description>)".
[[noreturn]] void failIo(std::string_view path, std::string_view operation, std::string_view kind,
                         std::string_view description);

// The kind and description that belong to the error number.
[[noreturn]] void failIo(std::string_view path, std::string_view operation, int errnum);

// The message that failIo gives for the error number.
std::string ioFailureMessage(std::string_view path, std::string_view operation, int errnum);

// Runs work, which calls into the standard library, so that a system error
// it throws becomes the I/O failure of operation on path.
template <class Work>
void withIoFailure(std::string_view path, std::string_view operation, Work&& work) {
    try {
        work();
    } catch (const FatalError&) {
        throw;
    } catch (const std::system_error& e) {
        failIo(path, operation, e.code().value());
    } catch (const std::runtime_error& e) {
        failIo(path, operation, "failed", e.what());
    }
}

} // namespace tarnwick::common
