#pragma once

// Where a write to a path lands when its last component is a symbolic link.

#include <optional>
#include <string>

namespace tarnwick::common {

// The path with its last component's symbolic links followed, one after
// another, each relative target taken from the directory of its link; a
// dangling link gives the path of the file it names. Directory components
// are left for the system to resolve. Stops where the path cannot be
// examined, so that opening it reports why; a chain of more than 40 links
// fails, naming path.
std::string finalTarget(const std::string& path);

// The descriptor of this process that path names, if it names one: an entry
// of /proc/self/fd (also spelled /dev/fd/N or /proc/<own pid>/fd/N), itself
// or at any link of the chain that finalTarget follows, as /dev/stdout
// leads to /proc/self/fd/1. Whether that descriptor is open is not asked.
std::optional<int> namedDescriptor(const std::string& path);

} // namespace tarnwick::common
