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

} // namespace
} // namespace tarnwick::app
