#include "Common/Utf8.hpp"

#include <cstdint>
#include <cstring>

#include "Common/FatalError.hpp"

namespace tarnwick {

void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

std::u32string fromUtf8(std::string_view bytes) {
    return common::decodeUtf8(bytes);
}

} // namespace tarnwick

namespace tarnwick::common {

namespace {

[[noreturn]] void failDecoding(unsigned char byte, std::string_view decoder) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string message = "Cannot decode byte '\\x";
    if (byte >= 0x10) {
        message.push_back(hex[byte >> 4]);
    }
    message.push_back(hex[byte & 0xF]);
    message.append("': ").append(decoder).append(": Invalid UTF-8 stream");
    throw FatalError(message);
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

} // namespace

template <class Unit>
void StrictUtf8Decoder::decode(std::string_view block, std::basic_string<Unit>& out) {
    // Every byte yields at most one unit, except a four-byte sequence, which
    // yields a surrogate pair of UTF-16 units: room for that is made up front
    // and the rest cut off at the end. A fault restores out's old length and
    // leaves the decoder's state untouched, since that is only stored at the end.
    const std::size_t start = out.size();
    out.resize(start + block.size() + (sizeof(Unit) == 2 ? 1 : 0));
    Unit* to = out.data() + start;
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    const auto* end = at + block.size();

    char32_t codePoint = codePoint_;
    int pending = pending_;
    unsigned char lower = lower_;
    unsigned char upper = upper_;
    unsigned char lead = lead_;
    const auto fail = [&](unsigned char byte) {
        out.resize(start);
        failDecoding(byte, "UTF-8 block decoder");
    };
    while (at != end) {
        if (pending == 0) {
            // Runs of ASCII go eight bytes at a time.
            while (end - at >= 8) {
                uint64_t word;
                std::memcpy(&word, at, 8);
                if ((word & kHighBits) != 0) {
                    break;
                }
                for (int i = 0; i < 8; ++i) {
                    to[i] = static_cast<Unit>(at[i]);
                }
                to += 8;
                at += 8;
            }
            if (at == end) {
                break;
            }
            const unsigned char byte = *at++;
            if (byte < 0x80) {
                *to++ = static_cast<Unit>(byte);
                continue;
            }
            lead = byte;
            lower = 0x80;
            upper = 0xBF;
            if (byte >= 0xC2 && byte <= 0xDF) {
                pending = 1;
                codePoint = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                pending = 2;
                codePoint = byte & 0x0F;
                if (byte == 0xE0) {
                    lower = 0xA0; // overlong below
                } else if (byte == 0xED) {
                    upper = 0x9F; // surrogates above
                }
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                pending = 3;
                codePoint = byte & 0x07;
                if (byte == 0xF0) {
                    lower = 0x90; // overlong below
                } else if (byte == 0xF4) {
                    upper = 0x8F; // beyond U+10FFFF above
                }
            } else {
                fail(byte);
            }
            continue;
        }
        const unsigned char byte = *at++;
        if (byte < lower || byte > upper) {
            fail(byte);
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
        lower = 0x80;
        upper = 0xBF;
        if (--pending > 0) {
            continue;
        }
        if constexpr (sizeof(Unit) == 2) {
            if (codePoint >= 0x10000) {
                const char32_t offset = codePoint - 0x10000;
                *to++ = static_cast<Unit>(0xD800 + (offset >> 10));
                *to++ = static_cast<Unit>(0xDC00 + (offset & 0x3FF));
                continue;
            }
        }
        *to++ = static_cast<Unit>(codePoint);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    codePoint_ = codePoint;
    pending_ = pending;
    lower_ = lower;
    upper_ = upper;
    lead_ = lead;
}

void StrictUtf8Decoder::feed(std::string_view block, std::u16string& out) { decode(block, out); }

void StrictUtf8Decoder::feed(std::string_view block, std::u32string& out) { decode(block, out); }

void StrictUtf8Decoder::finish() const {
    if (pending_ > 0) {
        failDecoding(lead_, "UTF-8 end-of-stream check");
    }
}

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    StrictUtf8Decoder decoder;
    decoder.feed(bytes, out);
    decoder.finish();
    return out;
}

} // namespace tarnwick::common
