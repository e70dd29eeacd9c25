#include "App/Failure.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Common/FatalError.hpp"

namespace tarnwick::app {
namespace {

std::string messageOf(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        return failureMessage(std::current_exception());
    }
    return "(no failure)";
}

TEST(Failure, EveryExceptionBecomesOneMessage) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string message;
    };
    const Case cases[] = {
        {"fatal", [] { throw FatalError("Level type not implemented yet."); }, "Level type not implemented yet."},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "out of memory"},
        {"array new", [] { throw std::bad_array_new_length(); }, "out of memory"},
        {"length", [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); },
         "out of memory (vector::reserve)"},
        {"system", [] { throw std::system_error(std::make_error_code(std::errc::permission_denied), "open"); },
         "open: Permission denied"},
        {"filesystem",
         [] {
             throw std::filesystem::filesystem_error("cannot create directories", std::filesystem::path("out"),
                                                     std::make_error_code(std::errc::read_only_file_system));
         },
         "filesystem error: cannot create directories: Read-only file system [out]"},
        {"other standard", [] { throw std::out_of_range("index"); }, "index"},
        {"not standard", [] { throw 42; }, "unknown failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(c.raise), c.message);
    }
}

TEST(Failure, ProgramNameIsTheLastPathComponent) {
    struct Case {
        std::string argv0;
        std::string name;
    };
    const Case cases[] = {
        {"tarnwick", "tarnwick"},         {"./tarnwick", "tarnwick"},  {"/usr/local/bin/tw", "tw"},
        {"build/tarnwick", "tarnwick"},   {"", "tarnwick"},            {"dir/", "tarnwick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv0);
        EXPECT_EQ(programName(c.argv0), c.name);
    }
}

TEST(Failure, PrintableLineEscapesWhatBreaksTheLineOrDrivesTheTerminal) {
    struct Case {
        const char* name;
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"plain", "Invalid level type \"maze\".", "Invalid level type \"maze\"."},
        {"line feed", "ma\nze", "ma\\nze"},
        {"carriage return", "a\r\nb", "a\\r\\nb"},
        {"tab", "a\tb", "a\\tb"},
        {"escape sequence", "ze\x1b[31m", "ze\\x1b[31m"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"other C0 controls", "\x01\x07\x08\x0b\x0c\x1f", "\\x01\\x07\\x08\\x0b\\x0c\\x1f"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"next line U+0085", "a\xC2\x85" "b", "a\\u0085b"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        // A backslash is not doubled: the line is for reading, not for parsing back.
        {"backslash", "C:\\maps\\x1b.vmf", "C:\\maps\\x1b.vmf"},
        {"plain UTF-8 and the neighbours of the escaped ones",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xC2\xA0\xC2\x84\xE2\x80\xA7\xE2\x80\xAA",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xC2\xA0\xC2\x84\xE2\x80\xA7\xE2\x80\xAA"},
        {"not UTF-8", "a\x85\xE2\x80" "b", "a\x85\xE2\x80" "b"},
        {"space and tilde", " ~", " ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableLine(c.text), c.line);
    }
}

} // namespace
} // namespace tarnwick::app
