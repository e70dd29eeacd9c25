#pragma once

// Listing the directory entries that a search pattern matches.
// Not called by the run: one of Common's operations, exercised by tests/Common/FileIOTest.cpp.

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::common {

// The paths of the directory entries that pattern matches ('*' any run of
// characters, '?' any one), "." and ".." included, in the order the system
// lists them. A pattern that matches nothing fails.
std::vector<std::string> directoryEntries(const std::string& pattern);

// The path under which directoryEntries reports name for pattern: the
// listed directory (the pattern up to its last "/", or ".") joined to name
// with "/", so that the path opens.
std::string searchResultPath(std::string_view pattern, std::string_view name);

} // namespace tarnwick::common
