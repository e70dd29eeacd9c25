#pragma once

// Writing UTF-8 text files: the content streams into a temporary file beside
// the target, which replaces the target only once the content is complete
// and on the disk.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "Common/TextSink.hpp"

namespace tarnwick::common {

// Writes the content that produce hands to its sink into path, as UTF-8
// bytes unchanged (putText turns surrogates into U+FFFD). The bytes stream
// into a temporary file beside path, which is synced and then renamed over
// path only once produce has returned, and the directory synced after; when
// anything fails the temporary file is removed, path stays as it was and
// the failure passes on. A path whose last component is a symbolic link
// writes the file the link leads to (a dangling link creates it) and keeps
// the link. An existing target that is not a regular file (a pipe, a
// device) is written in place, holding an exclusive flock on this open of it
// for the whole write, for which another run writing it waits. A path that
// names one of the process's descriptors (/dev/stdout, /dev/fd/N, or a link
// to one) writes the descriptor itself, at its offset and with its flags,
// neither reopened nor replaced, and without a lock: its open file is the
// caller's, as the console is. It stays open. A non-blocking descriptor that
// is full is waited for. Every check looks at the very file that the write
// replaces, however long the path. A name longer than its directory allows
// fails before any of its content is written. produce is not called
// unless the file could be opened.
void writeUtf8File(const std::string& path, const std::function<void(TextSink&)>& produce);

// Removes the temporary files of the writes under way, for a handler of a
// signal that ends the process; safe to call from a signal handler.
void removeUnfinishedFiles() noexcept;

// The UTF-8 form of text (surrogates as U+FFFD) and its length in bytes.
// Not called by the run: one of Common's operations, exercised by tests/Common/FileIOTest.cpp.
std::pair<int64_t, std::string> utf8WithLength(std::u32string_view text);

} // namespace tarnwick::common
