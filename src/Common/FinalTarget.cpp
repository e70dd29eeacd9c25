#include "Common/FinalTarget.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tarnwick::common {

namespace {

namespace fs = std::filesystem;

// Opens the folder part of text, taken from base as the system takes a path
// there (an absolute one from the root), into step, and names the rest.
int enter(int base, const std::string& text, PathStep& step) {
    const std::size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    FileDescriptor opened(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!opened.open()) {
        return errno;
    }
    step.folder = std::move(opened);
    step.name = slash == std::string::npos ? text : text.substr(slash + 1);
    return 0;
}

// What the link name in folder holds, however long.
int linkText(int folder, const std::string& name, std::string& text) {
    for (std::size_t size = 256;; size *= 2) {
        text.resize(size);
        const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), size);
        if (n < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(n) < size) {
            text.resize(static_cast<std::size_t>(n));
            return 0;
        }
    }
}

// Follows the chain of links from step until stop accepts a step of it, or
// the chain ends.
template <class Stop>
int follow(PathStep& step, std::optional<struct stat>& status, Stop&& stop) {
    // As many links as the system itself follows in one path.
    constexpr int maxLinks = 40;
    status.reset();
    for (int links = 0;; ++links) {
        if (stop(step)) {
            return 0;
        }
        struct stat info {};
        if (::fstatat(step.folder.get(), step.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            status = info;
            return 0;
        }
        if (links == maxLinks) {
            return ELOOP;
        }
        std::string target;
        if (const int error = linkText(step.folder.get(), step.name, target)) {
            return error;
        }
        // Not normalised: ".." after a linked directory means what the
        // system makes of it.
        if (const int error = enter(step.folder.get(), target, step)) {
            return error;
        }
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number a name of an fd folder spells: decimal digits without a
// leading zero, as the system lists them.
std::optional<int> descriptorNumber(const std::string& name) {
    int number = 0;
    const char* end = name.data() + name.size();
    if (!allDigits(name) || (name.size() > 1 && name.front() == '0')) {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(name.data(), end, number);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// Whether folder is the fd folder of this process or of one of its threads
// (which share its descriptors): <proc>/<id>/fd or <proc>/<id>/task/<tid>/fd,
// where the system lists id among this process's tasks. ownProcess is
// <proc>/<own pid>.
bool ownDescriptorFolder(int folder, const fs::path& ownProcess) {
    std::string where;
    if (linkText(AT_FDCWD, "/proc/self/fd/" + std::to_string(folder), where) != 0) {
        return false;
    }
    const std::string root = ownProcess.parent_path().string() + "/";
    if (!where.starts_with(root)) {
        return false;
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = std::string_view(where).substr(root.size());;) {
        const std::size_t slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    const bool processFolder = parts.size() == 2 && parts[1] == "fd";
    const bool taskFolder = parts.size() == 4 && parts[1] == "task" && allDigits(parts[2]) && parts[3] == "fd";
    if ((!processFolder && !taskFolder) || !allDigits(parts[0])) {
        return false;
    }
    struct stat task {};
    return ::stat((ownProcess / "task" / parts[0]).c_str(), &task) == 0;
}

} // namespace

int lastStep(const std::string& path, PathStep& step) { return enter(AT_FDCWD, path, step); }

int followLinks(PathStep& step, std::optional<struct stat>& status) {
    return follow(step, status, [](const PathStep&) { return false; });
}

std::optional<int> namedDescriptor(const std::string& path) {
    std::error_code error;
    const fs::path ownProcess = fs::canonical("/proc/self", error);
    PathStep step;
    if (error || lastStep(path, step) != 0) {
        return std::nullopt;
    }
    std::optional<int> found;
    std::optional<struct stat> status;
    follow(step, status, [&](const PathStep& at) {
        found = descriptorNumber(at.name);
        if (found && !ownDescriptorFolder(at.folder.get(), ownProcess)) {
            found.reset();
        }
        return found.has_value();
    });
    return found;
}

} // namespace tarnwick::common
