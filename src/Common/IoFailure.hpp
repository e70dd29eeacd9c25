#pragma once

// How a failed file operation is reported: the path, the operation, the kind
// of failure and the system's description, as one fatal error.

#include <string_view>

namespace tarnwick::common {

// "<path>: <operation>: <kind> (<description>)".
[[noreturn]] void failIo(std::string_view path, std::string_view operation, std::string_view kind,
                         std::string_view description);

// The kind and description that belong to the error number.
[[noreturn]] void failIo(std::string_view path, std::string_view operation, int errnum);

} // namespace tarnwick::common
