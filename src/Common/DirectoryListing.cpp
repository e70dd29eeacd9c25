#include "Common/DirectoryListing.hpp"

#include <dirent.h>

#include <cerrno>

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

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the drive prefix: a drive letter and colon with the separators
// after them, the root of a network share, or leading separators.
std::size_t driveLength(std::string_view path) {
    auto separatorsFrom = [&](std::size_t i) {
        while (i < path.size() && isSeparator(path[i])) {
            ++i;
        }
        return i;
    };
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
        return separatorsFrom(2);
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::size_t i = 2;
        while (i < path.size() && !isSeparator(path[i])) {
            ++i;
        }
        return separatorsFrom(i);
    }
    return separatorsFrom(0);
}

bool isDrive(std::string_view path) { return !path.empty() && driveLength(path) == path.size(); }

std::string directoryPart(std::string_view pattern) {
    const std::size_t drive = driveLength(pattern);
    std::size_t end = drive;
    for (std::size_t i = drive; i < pattern.size(); ++i) {
        if (isSeparator(pattern[i])) {
            end = i + 1;
        }
    }
    std::string dir(pattern.substr(0, end));
    if (dir.empty()) {
        dir = "./";
    }
    if (isDrive(dir)) {
        return dir;
    }
    std::size_t trimmed = dir.size();
    while (trimmed > 0 && isSeparator(dir[trimmed - 1])) {
        --trimmed;
    }
    if (trimmed == 0) {
        return dir;
    }
    dir.resize(trimmed);
    return dir;
}

} // namespace

std::string searchResultPath(std::string_view pattern, std::string_view name) {
    const std::string dir = directoryPart(pattern);
    if (name.empty()) {
        return dir;
    }
    if (isSeparator(dir.back()) || (dir.size() == 2 && isDriveLetter(dir[0]) && dir[1] == ':')) {
        return dir + std::string(name);
    }
    return dir + "\\" + std::string(name);
}

std::vector<std::string> directoryEntries(const std::string& pattern) {
    // This system separates paths with '/' alone; a backslash belongs to the
    // name pattern.
    const std::size_t slash = pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string_view namePattern =
        slash == std::string::npos ? std::string_view(pattern) : std::string_view(pattern).substr(slash + 1);

    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr) {
        failIo(pattern, "findFirstFile", errno);
    }
    std::vector<std::string> paths;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            if (errno != 0) {
                const int error = errno;
                ::closedir(stream);
                failIo(pattern, "findNextFile", error);
            }
            break;
        }
        if (wildcardMatch(namePattern, entry->d_name)) {
            paths.push_back(searchResultPath(pattern, entry->d_name));
        }
    }
    if (::closedir(stream) != 0) {
        failIo(pattern, "findClose", errno);
    }
    if (paths.empty()) {
        failIo(pattern, "findFirstFile", ENOENT);
    }
    return paths;
}

} // namespace tarnwick::common
