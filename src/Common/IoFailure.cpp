/*
 * Builds the fatal error for a failed file operation: an errno value is mapped to a short kind of
 * failure, and the description comes from the generic error category. Both failIo overloads and
 * ioFailureMessage go through the one formatter, so a thrown message and a returned one have the
 * same shape.
 */
#include "Common/IoFailure.hpp"

#include <cerrno>
#include <string>
#include <system_error>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

namespace {

// The kind of an I/O failure, from the error number.
const char* errorKind(int errnum) {
    // Several numbers share one kind: EAGAIN counts as exhaustion, EPERM and EROFS as permission.
    // Any number not listed, 0 included, gives "failed".
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
        return "does not exist";
    case EACCES:
    case EPERM:
    case EROFS:
        return "permission denied";
    case EBUSY:
    case ETXTBSY:
        return "resource busy";
    case EEXIST:
        return "already exists";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EAGAIN:
        return "resource exhausted";
    case EISDIR:
        return "inappropriate type";
    case EINVAL:
    case ENAMETOOLONG:
    case ELOOP:
    case EBADF:
        return "invalid argument";
    case EIO:
        return "hardware fault";
    case EINTR:
        return "interrupted";
    case EPIPE:
        return "resource vanished";
    case ETIMEDOUT:
        return "timeout";
    case ENOSYS:
    case EOPNOTSUPP:
        return "unsupported operation";
    default:
        return "failed";
    }
}

std::string message(std::string_view path, std::string_view operation, std::string_view kind,
                    std::string_view description) {
    std::string text(path);
    // A path "a.txt" whose open fails with ENOENT gives "a.txt: open: does not exist (" followed
    // by the system's text for ENOENT and ")".
    text.append(": ").append(operation).append(": ").append(kind);
    text.append(" (").append(description).append(")");
    return text;
}

} // namespace

void failIo(std::string_view path, std::string_view operation, std::string_view kind,
                         std::string_view description) {
    throw FatalError(message(path, operation, kind, description));
}

void failIo(std::string_view path, std::string_view operation, int errnum) {
    // The message is built by ioFailureMessage, so the thrown text equals what that function
    // returns for the same arguments.
    throw FatalError(ioFailureMessage(path, operation, errnum));
}

std::string ioFailureMessage(std::string_view path, std::string_view operation, int errnum) {
    return message(path, operation, errorKind(errnum), std::generic_category().message(errnum));
}

} // namespace tarnwick::common
