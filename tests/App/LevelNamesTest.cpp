#include "App/LevelNames.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Utf8.hpp"

namespace tarnwick::app {
namespace {

std::vector<std::string> utf8Names(std::u32string_view list) {
    std::vector<std::string> names;
    for (const std::u32string& name : splitLevelNames(list)) {
        names.push_back(toUtf8(name));
    }
    return names;
}

TEST(LevelNames, SplitsAtWhiteSpaceKeepingOrderAndRepeats) {
    struct Case {
        std::u32string list;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {U"", {}},
        {U" \t\r\n\v\f", {}},
        {U"a", {"a"}},
        {U"  maze1 life   maze1 ", {"maze1", "life", "maze1"}},
        {U"a\tb\nc\rd\ve\ff", {"a", "b", "c", "d", "e", "f"}},
        {U"a\u00A0b", {"a", "b"}},
        {U"a\u3000b\u2000c\u200Ad\u1680e\u202Ff\u205Fg", {"a", "b", "c", "d", "e", "f", "g"}},
        // Not separators: next line, zero width space, line and paragraph
        // separators, Mongolian vowel separator, and the C1 and private ranges.
        {U"a\u0085b", {"a\u0085b"}},
        {U"a\u200Bb\u2028c\u2029d\u180Ee", {"a\u200Bb\u2028c\u2029d\u180Ee"}},
        {U"a\u001Cb\u0001c", {"a\u001Cb\u0001c"}},
        {U"x.y  a.b.c", {"x.y", "a.b.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.list));
        EXPECT_EQ(utf8Names(c.list), c.names);
    }
}

TEST(LevelNames, SpaceSeparatorsAboveLatinAreSpace) {
    // Over all code points: the ASCII and Latin-1 white space and the space
    // separators, nothing else.
    const std::u32string expected = U"\t\n\v\f\r \u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007"
                                    U"\u2008\u2009\u200A\u202F\u205F\u3000";
    std::u32string found;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (isLevelNameSpace(c)) {
            found.push_back(c);
        }
    }
    EXPECT_EQ(toUtf8(found), toUtf8(expected));
}

} // namespace
} // namespace tarnwick::app
