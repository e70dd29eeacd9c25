#pragma once

// Joining a directory and a file name, and the ".bsp" name of a map file.
// Both work on text alone: "/" and "\" are separators, and "C:" names a
// drive, so that a configuration written for either platform reads the same.

#include <string>
#include <string_view>

namespace tarnwick::app {

// A name that starts with a separator or a drive is used as it stands.
bool isAbsoluteName(std::u32string_view name);

// The name unchanged when absolute, else appended to the directory: directly
// after a separator or a bare drive, after "/" otherwise.
std::u32string joinPath(std::u32string_view directory, std::u32string_view name);

// The name with the extension of its last component (from its last point)
// replaced by ".bsp", or ".bsp" appended when that component has no point.
std::u32string bspName(std::u32string_view name);

} // namespace tarnwick::app
