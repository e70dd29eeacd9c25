#include "Common/Utf8.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/FatalError.hpp"
#include "TestSupport.hpp"

namespace tarnwick {
namespace {

TEST(Utf8, EncodesEveryLengthAndReplacesSurrogates) {
    EXPECT_EQ(toUtf8(U"A"), "A");
    EXPECT_EQ(toUtf8(U"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(toUtf8(U"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(toUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(toUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(Utf8, DecodesWhatItEncodes) {
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
}

TEST(Utf8, RejectsMalformedInput) {
    for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(fromUtf8(bad), FatalError);
    }
}

} // namespace
} // namespace tarnwick

namespace tarnwick::common {
namespace {

// Decoding to UTF-8 keeps the bytes: cut into two blocks anywhere, a valid
// text comes out whole, each sequence once its last byte has come.
TEST(StrictUtf8DecoderBytes, EveryCutOfAValidTextGivesItsBytes) {
    const std::string text = toUtf8(U"a\u00E9\u20AC\U0001F600z\U0010FFFF");
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        StrictUtf8Decoder decoder;
        std::string out;
        decoder.feed(std::string_view(text).substr(0, cut), out);
        // The first block gives its whole sequences: up to the last sequence
        // start at or before the cut.
        std::size_t whole = cut;
        while (whole < text.size() && whole > 0 && (static_cast<unsigned char>(text[whole]) & 0xC0) == 0x80) {
            --whole;
        }
        EXPECT_EQ(out, text.substr(0, whole));
        decoder.feed(std::string_view(text).substr(cut), out);
        decoder.finish();
        EXPECT_EQ(out, text);
    }
}

// The same faults as the code-point outputs, named by the same byte, and a
// faulty block leaves the output as it was.
TEST(StrictUtf8DecoderBytes, FaultsAreThoseOfTheCodePointDecoder) {
    const char* bad[] = {"\xFF",         "\xC3(",         "\xC0\xAF",     "\xE0\x80\x80", "\xED\xA0\x80",
                         "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "ab\x80",      "\xE2\x82",     "\xF0",
                         "\xF0\x9F\x98"};
    for (const char* bytes : bad) {
        for (std::size_t cut = 0; cut <= std::strlen(bytes); ++cut) {
            SCOPED_TRACE(std::string(bytes) + " cut at " + std::to_string(cut));
            const auto run = [&](auto& out) {
                StrictUtf8Decoder decoder;
                decoder.feed(std::string_view(bytes).substr(0, cut), out);
                decoder.feed(std::string_view(bytes).substr(cut), out);
                decoder.finish();
            };
            std::string asBytes = "kept";
            std::u32string asCodePoints;
            const std::string failure = fatalText([&] { run(asBytes); });
            EXPECT_NE(failure, "(no error)");
            EXPECT_EQ(failure, fatalText([&] { run(asCodePoints); }));
            EXPECT_EQ(fromUtf8(asBytes.substr(4)), asCodePoints);
        }
    }
}

// Packing writes every 32-bit value, surrogates and values above U+10FFFF
// included, and gives it back unchanged; text of scalar values packs to its
// UTF-8.
// The sequence at the start of a text is the shortest prefix that the
// strict decoder takes as one code point; no prefix, no sequence. Every lead
// byte, followed by the bytes at the edges of the continuation ranges: those
// of the first continuation byte, which depend on the lead, and 80..BF.
TEST(Utf8SequenceAt, TakesWhatTheStrictDecoderTakes) {
    const unsigned char firstEdges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    const unsigned char laterEdges[] = {0x7F, 0x80, 0xBF, 0xC0};
    for (int lead = 0; lead < 256; ++lead) {
        for (const unsigned char second : firstEdges) {
            for (const unsigned char third : laterEdges) {
                for (const unsigned char fourth : laterEdges) {
                    const std::string text{static_cast<char>(lead), static_cast<char>(second),
                                           static_cast<char>(third), static_cast<char>(fourth)};
                    Utf8Sequence expected{0, 0};
                    for (std::size_t length = 1; length <= 4 && expected.length == 0; ++length) {
                        try {
                            const std::u32string decoded = decodeUtf8(text.substr(0, length));
                            if (decoded.size() == 1) {
                                expected = {decoded[0], length};
                            }
                        } catch (const FatalError&) {
                        }
                    }
                    const Utf8Sequence found = utf8SequenceAt(text);
                    ASSERT_EQ(found.length, expected.length) << lead << " " << int(second) << " " << int(third);
                    ASSERT_EQ(found.codePoint, expected.codePoint) << lead << " " << int(second) << " " << int(third);
                }
            }
        }
    }
    // A sequence that the text ends inside is none.
    EXPECT_EQ(utf8SequenceAt("\xE2\x82").length, 0U);
    EXPECT_EQ(utf8SequenceAt("\xE2\x82\xAC").length, 3U);
}

TEST(PackedCodePoints, EveryValueComesBackAndScalarValuesPackToUtf8) {
    std::u32string all = U"a\u00E9\u20AC\U0001F600";
    for (const char32_t c : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0xFFFFu,
                             0x10000u, 0x10FFFFu, 0x110000u, 0x1FFFFFu, 0x200000u, 0x3FFFFFFu, 0x4000000u,
                             0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        all.push_back(c);
    }
    const std::string packed = packCodePoints(all);
    EXPECT_EQ(unpackCodePoints(packed), all);
    EXPECT_EQ(countCodePoints(packed), all.size());
    EXPECT_EQ(packCodePoints(U"a\u00E9\u20AC\U0001F600\U0010FFFF"), toUtf8(U"a\u00E9\u20AC\U0001F600\U0010FFFF"));
    EXPECT_EQ(packCodePoints(std::u32string(1, char32_t{0xD800})), "\xED\xA0\x80");
}

} // namespace
} // namespace tarnwick::common
