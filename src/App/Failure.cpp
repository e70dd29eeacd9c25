#include "App/Failure.hpp"

#include <cstdint>
#include <new>
#include <stdexcept>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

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

void appendHex(std::string& line, uint32_t value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        line.push_back(hex[(value >> shift) & 0xF]);
    }
}

} // namespace

std::string printableLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const common::Utf8Sequence sequence = common::utf8SequenceAt(text);
        const char32_t c = sequence.codePoint;
        std::size_t length = sequence.length;
        if (length == 0) {
            // A byte that no terminal should take as text, or as a command.
            line += "\\x";
            appendHex(line, static_cast<unsigned char>(text.front()), 2);
            length = 1;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            appendHex(line, c, 2);
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            // The C1 controls (U+009B starts a terminal command, U+0085 is a
            // line break) and the line and paragraph separators.
            line += "\\u";
            appendHex(line, c, 4);
        } else {
            line.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return line;
}

} // namespace tarnwick::app
