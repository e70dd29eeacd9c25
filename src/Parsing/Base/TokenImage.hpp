#pragma once

// The image of a token in a parsed text: the token's bytes in the text,
// measured when first asked for, and as code points on demand.

#include <cstddef>
#include <string>
#include <string_view>

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::base {

class TokenImage {
public:
    using Measure = std::size_t (*)(const char* at, const char* end);

    TokenImage(const char* at, const char* end, Measure measure) : at_(at), end_(end), measure_(measure) {}

    // The image as the text holds it: UTF-8, or packed code points.
    std::string_view bytes() const { return std::string_view(at_, measure_(at_, end_)); }
    // Not called by the run: text (tests/Parsing/ConfigFile/BytesTest.cpp), and empty by nothing, tests included.
    std::u32string text() const { return common::unpackCodePoints(bytes()); }
    bool empty() const { return bytes().empty(); }

    // Not called by the run nor by any test: the tests compare text() instead.
    friend bool operator==(const TokenImage& image, std::u32string_view text) { return image.text() == text; }

    // The UTF-8 of the image, as toUtf8 writes its code points. Found only
    // for an image, so that it hides no other toUtf8.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/ParserTest.cpp.
    friend std::string toUtf8(const TokenImage& image) { return ::tarnwick::toUtf8(image.text()); }

private:
    const char* at_;
    const char* end_;
    Measure measure_;
};

} // namespace tarnwick::parsing::base
