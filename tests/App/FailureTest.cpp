/*
 * Checks the three helpers that turn a failure into what the program prints. failureMessage maps
 * any exception, passed as a std::exception_ptr, to one message. programName reduces argv[0] to a
 * bare name. printableLine escapes text so it stays on one line and cannot drive a terminal. Each
 * test walks a table under SCOPED_TRACE, so a failing row names itself.
 */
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

// Whatever raise throws, standard or not, is caught and handed to failureMessage. If raise throws
// nothing, the sentinel returned cannot equal any expected message, so that row fails.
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
    // Standard exceptions give their what() text, but allocation failures read as out of memory. A
    // filesystem_error is expected as "filesystem error: what: reason [path]". A thrown int has no
    // text and becomes "unknown failure".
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
    // The name is what follows the last separator. When that is empty, as for "" or "dir/", the
    // fallback "tarnwick" is used.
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
        // U+009B is the 8-bit CSI, which starts a terminal command.
        {"other C1 controls", "\xC2\x80\xC2\x9B" "31m\xC2\x9F", "\\u0080\\u009b31m\\u009f"},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        // A backslash is not doubled: the line is for reading, not for parsing back.
        {"backslash", "C:\\maps\\x1b.vmf", "C:\\maps\\x1b.vmf"},
        {"plain UTF-8 and the neighbours of the escaped ones",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xC2\xA0\xE2\x80\xA7\xE2\x80\xAA",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xC2\xA0\xE2\x80\xA7\xE2\x80\xAA"},
        // Each byte outside a valid sequence on its own; a lone 0x9B is a CSI
        // on a terminal that is not in UTF-8 mode.
        {"bytes that are not UTF-8", "no\xFF\x9Bsuch.cfg", "no\\xff\\x9bsuch.cfg"},
        {"sequence cut short", "a\x85\xE2\x80" "b\xF0\x9F\x98", "a\\x85\\xe2\\x80b\\xf0\\x9f\\x98"},
        {"overlong forms", "\xC0\xAF\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
         "\\xc0\\xaf\\xc1\\xbf\\xe0\\x9f\\xbf\\xf0\\x8f\\xbf\\xbf"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF and lead bytes that begin nothing", "\xF4\x90\x80\x80\xF5\xF8\xFE",
         "\\xf4\\x90\\x80\\x80\\xf5\\xf8\\xfe"},
        {"a bad byte ends a sequence, the next one starts again", "\xE2\xE2\x80\xA8", "\\xe2\\u2028"},
        {"highest code points kept", "\xED\x9F\xBF\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xF4\x8F\xBF\xBF"},
        {"space and tilde", " ~", " ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableLine(c.text), c.line);
    }
}

} // namespace
} // namespace tarnwick::app
