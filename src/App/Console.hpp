#pragma once

// Progress lines on standard output.

#include <ostream>
#include <streambuf>
#include <string_view>

namespace tarnwick::app {

// Writes whole lines and flushes them. A console that cannot be written
// ends the run: its output is part of what the user asked for.
void print(std::ostream& console, std::string_view lines);

// The console on a descriptor the run was given: nothing is held back, and
// a descriptor left non-blocking by whoever shares it is waited for when it
// is full, never failed.
class DescriptorConsole final : public std::ostream {
public:
    explicit DescriptorConsole(int fd);

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(int fd) : fd_(fd) {}

    protected:
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int_type overflow(int_type c) override;

    private:
        int fd_;
    };

    Buffer buffer_;
};

} // namespace tarnwick::app
