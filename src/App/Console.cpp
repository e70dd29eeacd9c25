/*
 * Sends console text straight to a descriptor, with no buffering in the stream, and ends the run
 * when a write fails.
 */
#include "App/Console.hpp"

#include "Common/FatalError.hpp"
#include "Common/FileDescriptor.hpp"

namespace tarnwick::app {

void print(std::ostream& console, std::string_view lines) {
    console.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    console.flush();
    if (!console) {
        throw FatalError("standard output: write failed");
    }
}

// The base starts with no buffer, since buffer_ is built after it; rdbuf installs it and clears
// the badbit the null buffer set.
DescriptorConsole::DescriptorConsole(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

std::streamsize DescriptorConsole::Buffer::xsputn(const char* text, std::streamsize count) {
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    // A failed write reports 0 bytes, so the stream sets badbit and print throws.
    return common::writeWhole(fd_, bytes) == 0 ? count : 0;
}

DescriptorConsole::Buffer::int_type DescriptorConsole::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

} // namespace tarnwick::app
