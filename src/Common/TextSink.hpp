#pragma once

#include <string>
#include <string_view>

#include "Common/Utf8.hpp"

namespace tarnwick {

// Where generated text goes, piece by piece, so that a map or batch file is
// never held whole: a file sink streams it to disk, a string sink keeps it.
class TextSink {
public:
    virtual ~TextSink() = default;
    // Takes UTF-8 bytes; callers hand over only well-formed UTF-8.
    virtual void put(std::string_view utf8) = 0;
};

// Not used by the run: one of Common's sinks, used by tests such as tests/Tarnwick/VMF/WriterTest.cpp.
class StringSink final : public TextSink {
public:
    void put(std::string_view utf8) override { text_.append(utf8); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Code points go out as UTF-8; a surrogate becomes U+FFFD.
// Not called by the run: one of Common's operations, exercised by tests/Common/FileIOTest.cpp.
inline void putText(TextSink& sink, std::u32string_view text) {
    sink.put(toUtf8(text));
}

} // namespace tarnwick
