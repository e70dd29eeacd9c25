#include "Common/FinalTarget.hpp"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "Common/IoFailure.hpp"

namespace tarnwick::common {

namespace {

namespace fs = std::filesystem;

// Follows the chain of links that starts at path until stop accepts a step
// of it, or the chain ends; gives that last step.
template <class Stop>
fs::path followLinks(const std::string& path, Stop&& stop) {
    // As many links as the system itself follows in one path.
    constexpr int maxLinks = 40;
    fs::path current(path);
    for (int links = 0;; ++links) {
        if (stop(current)) {
            return current;
        }
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)) || error) {
            return current;
        }
        if (links == maxLinks) {
            failIo(path, "openFile", ELOOP);
        }
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            return current;
        }
        // Not normalised: ".." after a linked directory means what the
        // system makes of it.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

// The number a name of /proc/self/fd spells: decimal digits without a
// leading zero, as the system lists them.
std::optional<int> descriptorNumber(const std::string& name) {
    int number = 0;
    const char* end = name.data() + name.size();
    if (name.empty() || name.front() < '0' || name.front() > '9' || (name.size() > 1 && name.front() == '0')) {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(name.data(), end, number);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::string finalTarget(const std::string& path) {
    return followLinks(path, [](const fs::path&) { return false; }).string();
}

std::optional<int> namedDescriptor(const std::string& path) {
    std::error_code error;
    const fs::path ownDescriptors = fs::canonical("/proc/self/fd", error);
    if (error) {
        return std::nullopt;
    }
    std::optional<int> found;
    followLinks(path, [&](const fs::path& step) {
        const std::optional<int> number = descriptorNumber(step.filename().string());
        if (!number) {
            return false;
        }
        const fs::path parent = step.parent_path().empty() ? fs::path(".") : step.parent_path();
        std::error_code ec;
        if (fs::canonical(parent, ec) != ownDescriptors || ec) {
            return false;
        }
        found = number;
        return true;
    });
    return found;
}

} // namespace tarnwick::common
