// The strict UTF-8 decoder: it accepts exactly the well-formed texts, gives
// back the bytes it was fed when they are encoded again, and decodes a text
// fed in two blocks as it decodes the whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Common/Utf8.hpp"
#include "fuzz/FuzzInput.hpp"

namespace {

using namespace tarnwick;

// Well-formed UTF-8 as RFC 3629 defines it, written out straight from its
// table of byte ranges.
bool wellFormed(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b <= 0x7F) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < static_cast<std::size_t>(length)) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            const unsigned char lo = k == 1 ? low : 0x80;
            const unsigned char hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi) {
                return false;
            }
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// The text decoded as UTF-32 or UTF-16 from two blocks, and the decoder's
// message when it refused the text.
template <class Unit>
struct SplitDecoding {
    std::basic_string<Unit> units;
    std::optional<std::string> failure;
};

template <class Unit>
SplitDecoding<Unit> decodeSplit(std::string_view text, std::size_t split) {
    SplitDecoding<Unit> out;
    out.failure = fuzz::fatalMessage([&] {
        common::StrictUtf8Decoder decoder;
        decoder.feed(text.substr(0, split), out.units);
        decoder.feed(text.substr(split), out.units);
        decoder.finish();
    });
    return out;
}

std::u32string fromUtf16(const std::u16string& units) {
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (char32_t{units[++i]} - 0xDC00));
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    std::u32string whole;
    const std::optional<std::string> failure = fuzz::fatalMessage([&] { whole = common::decodeUtf8(text); });
    fuzz::check(failure.has_value() != wellFormed(text));
    if (!failure) {
        fuzz::check(toUtf8(whole) == text);
    }
    // The first byte, when there is one, picks where the text is cut in two;
    // the cut changes nothing, not even the fault reported.
    const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    const SplitDecoding<char32_t> split32 = decodeSplit<char32_t>(text, split);
    const SplitDecoding<char16_t> split16 = decodeSplit<char16_t>(text, split);
    fuzz::check(split32.failure == failure && split16.failure == failure);
    if (!failure) {
        fuzz::check(split32.units == whole);
        fuzz::check(fromUtf16(split16.units) == whole);
    }
    return 0;
}
