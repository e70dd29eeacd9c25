#pragma once

// Where a write to a path lands when its last component is a symbolic link.
// Every step is examined through its open folder, so that a path longer than
// the system takes whole is examined at the very file a write reaches.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "Common/FileDescriptor.hpp"

namespace tarnwick::common {

// A name in an open folder (opened with O_PATH: searching it is enough).
struct PathStep {
    FileDescriptor folder;
    std::string name;
};

// Opens the folder of path's last component into step and names that
// component there (empty when path ends in a slash). Gives 0, or the errno
// of opening the folder.
int lastStep(const std::string& path, PathStep& step);

// Follows the chain of symbolic links that starts at step, one after
// another, each relative target taken from the folder of its link, and
// leaves step at the last one: the file a write reaches, or the name it
// creates where the last link dangles. status is that file's (not
// followed), or empty where it does not exist. Directory components are left
// for the system to resolve. Gives 0, or the errno of the step that could
// not be taken for any reason but a missing last name; a chain of more than
// 40 links gives ELOOP.
int followLinks(PathStep& step, std::optional<struct stat>& status);

// The descriptor of this process that path names, if it names one: an entry
// of the fd folder of this process or of one of its threads (/proc/self/fd,
// /dev/fd, /proc/<own pid>/fd, /proc/thread-self/fd,
// /proc/<own pid>/task/<tid>/fd), itself or at any link of the chain that
// followLinks follows, as /dev/stdout leads to /proc/self/fd/1. Whether that
// descriptor is open is not asked; the folders the search opens are closed
// again before it returns.
std::optional<int> namedDescriptor(const std::string& path);

} // namespace tarnwick::common
