/*
 * Tests that withIoFailure turns an exception from the wrapped work into a fatal error text naming
 * the path, the operation and a kind of failure, with the library's message in brackets. It also
 * tests that failIo builds the same text from an error number. Messages are read through
 * fatalText. Work that throws nothing yields "(no error)", and a FatalError passes through with
 * its text unchanged.
 */
#include "Common/IoFailure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Common/FatalError.hpp"
#include "TestSupport.hpp"

namespace tarnwick::common {
namespace {

// system_error and filesystem_error are classified by their error codes. A plain runtime_error
// carries no code, so it becomes "failed" with its what() text.
TEST(IoFailure, LibraryFailuresBecomeTheFailureOfTheOperation) {
    struct Case {
        const char* name;
        std::function<void()> work;
        std::string message;
    };
    const Case cases[] = {
        {"nothing thrown", [] {}, "(no error)"},
        {"system error",
         [] { throw std::system_error(std::make_error_code(std::errc::permission_denied), "random_device"); },
         "maps/a.vmf: openFile: permission denied (Permission denied)"},
        {"file system error",
         [] {
             throw std::filesystem::filesystem_error("read", std::make_error_code(std::errc::no_such_file_or_directory));
         },
         "maps/a.vmf: openFile: does not exist (No such file or directory)"},
        {"runtime error", [] { throw std::runtime_error("random_device could not be read"); },
         "maps/a.vmf: openFile: failed (random_device could not be read)"},
        {"fatal error passes unchanged", [] { throw FatalError("Level type not implemented yet."); },
         "Level type not implemented yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { withIoFailure("maps/a.vmf", "openFile", c.work); }), c.message);
    }
}

// Several numbers share a kind; ELOOP, for example, counts as an invalid argument. A number
// outside the known groups, such as EXDEV, falls back to "failed". The bracketed text is the
// platform's message for the number.
TEST(IoFailure, KindFollowsTheErrorNumber) {
    struct Case {
        int errnum;
        std::string message;
    };
    const Case cases[] = {
        {ENOENT, "p: op: does not exist (No such file or directory)"},
        {EACCES, "p: op: permission denied (Permission denied)"},
        {EISDIR, "p: op: inappropriate type (Is a directory)"},
        {ELOOP, "p: op: invalid argument (Too many levels of symbolic links)"},
        {ENOSPC, "p: op: resource exhausted (No space left on device)"},
        {EIO, "p: op: hardware fault (Input/output error)"},
        {EXDEV, "p: op: failed (Invalid cross-device link)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnum);
        EXPECT_EQ(fatalText([&] { failIo("p", "op", c.errnum); }), c.message);
    }
}

} // namespace
} // namespace tarnwick::common
