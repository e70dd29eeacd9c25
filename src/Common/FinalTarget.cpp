#include "Common/FinalTarget.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "Common/IoFailure.hpp"

namespace tarnwick::common {

std::string finalTarget(const std::string& path) {
    namespace fs = std::filesystem;
    // As many links as the system itself follows in one path.
    constexpr int maxLinks = 40;
    fs::path current(path);
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)) || error) {
            return current.string();
        }
        if (links == maxLinks) {
            failIo(path, "openFile", ELOOP);
        }
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            return current.string();
        }
        // Not normalised: ".." after a linked directory means what the
        // system makes of it.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

} // namespace tarnwick::common
