#include "Common/DirectoryListing.hpp"

#include <dirent.h>

#include <cerrno>

#include "Common/FileDescriptor.hpp"
#include "Common/IoFailure.hpp"

namespace tarnwick::common {

namespace {

// '*' matches any run of characters, '?' any one; everything else itself.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// The directory that is listed for pattern: everything up to its last "/",
// trailing "/" dropped unless nothing else is left; "." when it has none.
// This system separates paths with "/" alone; a backslash or a drive-like
// "D:" belongs to a name.
std::string directoryPart(std::string_view pattern) {
    const std::size_t slash = pattern.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    std::string_view dir = pattern.substr(0, slash + 1);
    const std::size_t last = dir.find_last_not_of('/');
    return std::string(last == std::string_view::npos ? dir : dir.substr(0, last + 1));
}

} // namespace

std::string searchResultPath(std::string_view pattern, std::string_view name) {
    const std::string dir = directoryPart(pattern);
    if (name.empty()) {
        return dir;
    }
    // As the program joins a directory and a name, so that the path opens.
    if (dir.back() == '/') {
        return dir + std::string(name);
    }
    return dir + "/" + std::string(name);
}

std::vector<std::string> directoryEntries(const std::string& pattern) {
    const std::size_t slash = pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string_view namePattern =
        slash == std::string::npos ? std::string_view(pattern) : std::string_view(pattern).substr(slash + 1);

    DirectoryStream stream(::opendir(dir.c_str()));
    if (!stream.open()) {
        failIo(pattern, "findFirstFile", errno);
    }
    std::vector<std::string> paths;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) {
                failIo(pattern, "findNextFile", errno);
            }
            break;
        }
        if (wildcardMatch(namePattern, entry->d_name)) {
            paths.push_back(searchResultPath(pattern, entry->d_name));
        }
    }
    if (const int error = stream.close()) {
        failIo(pattern, "findClose", error);
    }
    if (paths.empty()) {
        failIo(pattern, "findFirstFile", ENOENT);
    }
    return paths;
}

} // namespace tarnwick::common
