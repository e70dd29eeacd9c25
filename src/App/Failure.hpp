#pragma once

// How a run that failed ends: one line "NAME: MESSAGE" on standard error,
// whatever kind of exception ended it.

#include <exception>
#include <string>
#include <string_view>

namespace tarnwick::app {

// The last path component of argv[0] ("tarnwick" when there is none).
std::string programName(std::string_view argv0);

// The message for any exception: a fatal error's own text, running out of
// memory as such, the description of any other standard exception.
std::string failureMessage(const std::exception_ptr& failure);

// The text as one printable line: every C0 control and DEL escaped (\n, \r,
// \t, \x1b, ...), every C1 control, U+2028 and U+2029 (\u009b, \u2028, ...),
// every byte that is not part of a valid UTF-8 sequence (\xff); everything
// else, a backslash included, as it is.
std::string printableLine(std::string_view text);

} // namespace tarnwick::app
