#include "App/Failure.hpp"

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>

#include "Common/FatalError.hpp"

namespace tarnwick::app {

std::string programName(std::string_view argv0) {
    const std::size_t slash = argv0.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
    return name.empty() ? std::string("tarnwick") : std::string(name);
}

std::string failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FatalError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::length_error& e) {
        // A size beyond what a container can hold: memory that cannot be had.
        return std::string("out of memory (") + e.what() + ")";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

namespace {

// The line breaks beyond ASCII, in UTF-8, and their escapes.
struct WideBreak {
    std::string_view utf8;
    std::string_view escape;
};
constexpr WideBreak wideBreaks[] = {
    {"\xC2\x85", "\\u0085"}, {"\xE2\x80\xA8", "\\u2028"}, {"\xE2\x80\xA9", "\\u2029"}};

} // namespace

std::string printableLine(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        const auto wide = std::find_if(std::begin(wideBreaks), std::end(wideBreaks),
                                       [&](const WideBreak& b) { return text.starts_with(b.utf8); });
        std::size_t length = 1;
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\r') {
            line += "\\r";
        } else if (byte == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            line += "\\x";
            line.push_back(hex[byte >> 4]);
            line.push_back(hex[byte & 0xF]);
        } else if (wide != std::end(wideBreaks)) {
            line += wide->escape;
            length = wide->utf8.size();
        } else {
            line.push_back(text.front());
        }
        text.remove_prefix(length);
    }
    return line;
}

} // namespace tarnwick::app
