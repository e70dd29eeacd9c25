/*
 * Converts between code points and UTF-8 in three ways: a lenient encoder that swaps unencodable
 * values for U+FFFD, a strict decoder fed block by block, and a packed form that carries any
 * 32-bit value in an extended UTF-8 pattern. StrictUtf8Decoder keeps the state of an open sequence
 * in its members between feeds: pending count, allowed range for the next byte, lead byte, partial
 * code point and the sequence's raw bytes. Each feed works on local copies and stores them back
 * only after the whole block passes, so a throw leaves the decoder as it was. The UTF-16 and
 * code-point feeds share decode, while the byte feed only validates and passes bytes through.
 * finish must follow the last feed to catch input that stops inside a sequence.
 */
#include "Common/Utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Common/FatalError.hpp"

namespace tarnwick {

void appendUtf8(std::string& out, char32_t c) {
    // Unencodable values are replaced before the length is chosen, so U+FFFD takes the three-byte
    // branch; 0xD800 gives EF BF BD.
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
    // The byte is written in lower-case hex without a leading zero, so 0x0A reads "\xa" and 0xC0
    // reads "\xc0".
    std::string message = "Cannot decode byte '\\x";
    if (byte >= 0x10) {
        message.push_back(hex[byte >> 4]);
    }
    message.push_back(hex[byte & 0xF]);
    message.append("': ").append(decoder).append(": Invalid UTF-8 stream");
    throw FatalError(message);
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// memcpy reads the sixteen bytes at any alignment; each caller checks that sixteen bytes remain.
bool isAscii16(const unsigned char* at) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, at, 8);
    std::memcpy(&b, at + 8, 8);
    return ((a | b) & kHighBits) == 0;
}

// The length of a sequence from its lead byte, in the packed pattern.
int sequenceLength(unsigned char lead) {
    // Any byte below C0, a lone continuation byte included, counts as a sequence of one; FE and FF
    // both give 7.
    if (lead < 0xC0) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    if (lead < 0xF8) {
        return 4;
    }
    if (lead < 0xFC) {
        return 5;
    }
    return lead < 0xFE ? 6 : 7;
}

// What a byte that is not ASCII opens: the continuation bytes to come (0
// when it begins no sequence), its bits of the code point and the range of
// the first continuation byte, which keeps out overlong forms, surrogates
// and values above U+10FFFF; the later ones take 80..BF.
struct LeadByte {
    int pending;
    char32_t bits;
    unsigned char lower;
    unsigned char upper;
};

// C0, C1 and F5..FF open nothing, since every sequence they begin is overlong or above U+10FFFF;
// continuation bytes 80..BF also get pending 0.
constexpr LeadByte leadByte(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, static_cast<char32_t>(byte & 0x1F), 0x80, 0xBF};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        // E0's first continuation starts at A0 to exclude overlong forms, and ED's stops at 9F so
        // that D800..DFFF cannot be encoded.
        return {2, static_cast<char32_t>(byte & 0x0F), static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF)};
    }
    // F0's first continuation starts at 90 to exclude overlong forms, and F4's stops at 8F so that
    // nothing passes U+10FFFF.
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {3, static_cast<char32_t>(byte & 0x07), static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0, 0, 0};
}

} // namespace

template <class Unit>
void StrictUtf8Decoder::decode(std::string_view block, std::basic_string<Unit>& out) {
    // Every byte yields at most one unit, except a four-byte sequence, which
    // yields a surrogate pair of UTF-16 units: room for that is made up front
    // and the rest cut off at the end. A fault restores out's old length and
    // leaves the decoder's state untouched, since that is only stored at the end.
    const std::size_t start = out.size();
    // The extra unit: a block "80" that finishes F0 9F 98 held from before yields two UTF-16 units
    // from one byte; only a block's first sequence can borrow earlier bytes, so one unit covers
    // it.
    out.resize(start + block.size() + (sizeof(Unit) == 2 ? 1 : 0));
    Unit* to = out.data() + start;
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    const auto* end = at + block.size();

    char32_t codePoint = codePoint_;
    int pending = pending_;
    unsigned char lower = lower_;
    unsigned char upper = upper_;
    unsigned char lead = lead_;
    // Shrinking out to start drops everything this call wrote before failDecoding throws.
    const auto fail = [&](unsigned char byte) {
        out.resize(start);
        failDecoding(byte, "UTF-8 block decoder");
    };
    while (at != end) {
        if (pending == 0) {
            // Runs of ASCII go sixteen bytes at a time.
            while (end - at >= 16 && isAscii16(at)) {
                for (int i = 0; i < 16; ++i) {
                    to[i] = static_cast<Unit>(at[i]);
                }
                to += 16;
                at += 16;
            }
            if (at == end) {
                break;
            }
            const unsigned char byte = *at++;
            if (byte < 0x80) {
                *to++ = static_cast<Unit>(byte);
                continue;
            }
            // The lead is kept so that openBytes can size the open sequence and finish can name
            // it.
            lead = byte;
            const LeadByte opened = leadByte(byte);
            if (opened.pending == 0) {
                fail(byte);
            }
            pending = opened.pending;
            codePoint = opened.bits;
            lower = opened.lower;
            upper = opened.upper;
            continue;
        }
        const unsigned char byte = *at++;
        // The first continuation is checked against the lead's own range, later ones against
        // 80..BF, set just below.
        if (byte < lower || byte > upper) {
            fail(byte);
        }
        // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
        lower = 0x80;
        upper = 0xBF;
        if (--pending > 0) {
            continue;
        }
        if constexpr (sizeof(Unit) == 2) {
            // U+1F600 gives offset 0xF600, so the units are 0xD83D and 0xDE00.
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
    // keepOpen runs here too, so open_ stays in step with the state whichever feed comes next.
    keepOpen(block, openBytes(block, pending, lead));
    codePoint_ = codePoint;
    pending_ = pending;
    lower_ = lower;
    upper_ = upper;
    lead_ = lead;
}

std::size_t StrictUtf8Decoder::openBytes(std::string_view block, int pending, unsigned char lead) const {
    if (pending == 0) {
        return 0;
    }
    // The bytes of the open sequence seen so far, lead included: F0 with one continuation still to
    // come gives 4 - 1 = 3. A count above block.size() means the sequence began earlier and adds
    // the opened_ bytes already held.
    const auto sofar = static_cast<std::size_t>(sequenceLength(lead) - pending);
    // A sequence open since an earlier block counts the bytes held from it.
    return sofar <= block.size() ? sofar : block.size() + static_cast<std::size_t>(opened_);
}

void StrictUtf8Decoder::keepOpen(std::string_view block, std::size_t held) {
    // When the held bytes fit in the block, any open sequence starts in it, so bytes held from
    // before belong to a finished sequence and are dropped.
    if (held <= block.size()) {
        opened_ = 0;
    }
    // Keeps the block's last min(held, size) bytes: E2 held from before and a block "82" leave
    // open_ as E2 82.
    for (std::size_t i = block.size() - std::min(held, block.size()); i < block.size(); ++i) {
        open_[opened_++] = static_cast<unsigned char>(block[i]);
    }
}

void StrictUtf8Decoder::feed(std::string_view block, std::string& out) {
    // Checked first, written after: the bytes pass unchanged, except that a
    // sequence the block leaves open waits in open_ for its end.
    const auto* at = reinterpret_cast<const unsigned char*>(block.data());
    const auto* end = at + block.size();
    int pending = pending_;
    unsigned char lower = lower_;
    unsigned char upper = upper_;
    unsigned char lead = lead_;
    while (at != end) {
        if (pending == 0) {
            while (end - at >= 16 && isAscii16(at)) {
                at += 16;
            }
            while (at != end && *at < 0x80) {
                ++at;
            }
            if (at == end) {
                break;
            }
            const unsigned char byte = *at++;
            lead = byte;
            const LeadByte opened = leadByte(byte);
            if (opened.pending == 0) {
                failDecoding(byte, "UTF-8 block decoder");
            }
            pending = opened.pending;
            lower = opened.lower;
            upper = opened.upper;
            continue;
        }
        const unsigned char byte = *at++;
        if (byte < lower || byte > upper) {
            failDecoding(byte, "UTF-8 block decoder");
        }
        lower = 0x80;
        upper = 0xBF;
        --pending;
    }
    const std::size_t held = openBytes(block, pending, lead);
    // Output is written only when any open sequence begins in this block: first the held bytes of
    // a sequence this block completed, then the block without its own open tail. A block made only
    // of continuations is held instead.
    if (held <= block.size()) {
        out.append(reinterpret_cast<const char*>(open_), static_cast<std::size_t>(opened_));
        out.append(block.data(), block.size() - held);
    }
    keepOpen(block, held);
    pending_ = pending;
    lower_ = lower;
    upper_ = upper;
    lead_ = lead;
}

void StrictUtf8Decoder::feed(std::string_view block, std::u16string& out) { decode(block, out); }

void StrictUtf8Decoder::feed(std::string_view block, std::u32string& out) { decode(block, out); }

void StrictUtf8Decoder::finish() const {
    // Reads only stored state, so a decoder that stopped between sequences passes.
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

Utf8Sequence utf8SequenceAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must not be empty: byte(0) is read before any size check.
    if (byte(0) < 0x80) {
        return {byte(0), 1};
    }
    const LeadByte opened = leadByte(byte(0));
    const auto length = static_cast<std::size_t>(opened.pending) + 1;
    // A text too short for its lead, or one that starts with a non-lead byte, gives {0, 0}, so
    // "\xE2\x82" has length 0.
    if (opened.pending == 0 || text.size() < length) {
        return {0, 0};
    }
    char32_t codePoint = opened.bits;
    unsigned char lower = opened.lower;
    unsigned char upper = opened.upper;
    for (std::size_t i = 1; i < length; ++i) {
        if (byte(i) < lower || byte(i) > upper) {
            return {0, 0};
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return {codePoint, length};
}

} // namespace tarnwick::common

namespace tarnwick::common {

void appendPacked(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    // The bands follow UTF-8 up to 0x1FFFFF and go on with five and six continuations; surrogates
    // get plain three-byte forms, so 0xD800 gives ED A0 80.
    int continuations = 0;
    unsigned char lead = 0;
    if (c < 0x800) {
        continuations = 1;
        lead = 0xC0;
    } else if (c < 0x10000) {
        continuations = 2;
        lead = 0xE0;
    } else if (c < 0x200000) {
        continuations = 3;
        lead = 0xF0;
    } else if (c < 0x4000000) {
        continuations = 4;
        lead = 0xF8;
    } else if (c < 0x80000000) {
        continuations = 5;
        lead = 0xFC;
    } else {
        continuations = 6;
        lead = 0xFE;
    }
    // Widened so that the shift by 36 in the six-continuation case is defined; for a 32-bit value
    // it gives 0, leaving FE alone as the lead.
    const uint64_t value = c;
    out.push_back(static_cast<char>(lead | (value >> (6 * continuations))));
    for (int i = continuations - 1; i >= 0; --i) {
        out.push_back(static_cast<char>(0x80 | ((value >> (6 * i)) & 0x3F)));
    }
}

std::string packCodePoints(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        appendPacked(out, c);
    }
    return out;
}

std::string packAndFree(std::u32string& text) {
    std::string out = packCodePoints(text);
    // Swapping with an empty string gives the storage back, which clear would not.
    std::u32string().swap(text);
    return out;
}

std::u32string unpackCodePoints(std::string_view packed) {
    std::u32string out;
    out.reserve(packed.size());
    const auto* at = reinterpret_cast<const unsigned char*>(packed.data());
    const auto* end = at + packed.size();
    while (at != end) {
        const unsigned char lead = *at++;
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        // The mask 0x7F >> length keeps five bits of a two-byte lead, four of a three-byte lead,
        // and none of FE; a lone 80..BF byte gives its low six bits as the code point.
        const int length = sequenceLength(lead);
        // The lead's own bits: what the length marker leaves of the byte.
        uint64_t value = length >= 7 ? 0 : (lead & (0x7Fu >> length));
        // A sequence cut off by the end of the text yields the bits read so far.
        for (int i = 1; i < length && at != end; ++i) {
            value = (value << 6) | (*at++ & 0x3Fu);
        }
        out.push_back(static_cast<char32_t>(value));
    }
    return out;
}

std::size_t countCodePoints(std::string_view packed) {
    std::size_t count = 0;
    for (const char byte : packed) {
        // Every byte that is not 10xxxxxx starts one code point, so a text cut mid-sequence still
        // counts its last lead.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace tarnwick::common
