#include "Common/Utf8.hpp"

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"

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
