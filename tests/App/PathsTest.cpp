/*
 * Checks output path handling: joinPath puts a name under a directory, isAbsoluteName decides when
 * a name stands alone, and bspName derives the compiled map's name. Slash and backslash both count
 * as separators.
 */
#include "App/Paths.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Common/Utf8.hpp"

namespace tarnwick::app {
namespace {

TEST(Paths, JoinsDirectoryAndName) {
    struct Case {
        std::u32string directory;
        std::u32string name;
        std::u32string path;
    };
    // A trailing separator is not doubled. "C:" with nothing after it is joined directly, but "1:"
    // is no drive and gets a slash. An absolute name replaces the directory, and an empty side
    // yields the other side.
    const Case cases[] = {
        {U"out", U"a.vmf", U"out/a.vmf"},
        {U"out/maps", U"a.vmf", U"out/maps/a.vmf"},
        {U"out/", U"a.vmf", U"out/a.vmf"},
        {U"out\\", U"a.vmf", U"out\\a.vmf"},
        {U"C:", U"a.vmf", U"C:a.vmf"},
        {U"C:x", U"a.vmf", U"C:x/a.vmf"},
        {U"1:", U"a.vmf", U"1:/a.vmf"},
        {U"out", U"/abs/a.vmf", U"/abs/a.vmf"},
        {U"out", U"\\abs\\a.vmf", U"\\abs\\a.vmf"},
        {U"out", U"d:a.vmf", U"d:a.vmf"},
        {U"out", U"Z:\\a.vmf", U"Z:\\a.vmf"},
        {U"", U"a.vmf", U"a.vmf"},
        {U"", U"", U""},
        {U"out", U"", U"out"},
        {U"out", U"sub/a.vmf", U"out/sub/a.vmf"},
        {U"out", U"1:a.vmf", U"out/1:a.vmf"},
        {U"out", U"a:", U"a:"},
        {U"dir", U"\u00E9.vmf", U"dir/\u00E9.vmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.directory) + " + " + toUtf8(c.name));
        EXPECT_EQ(toUtf8(joinPath(c.directory, c.name)), toUtf8(c.path));
    }
}

TEST(Paths, AbsoluteNamesAreSeparatorOrDriveFirst) {
    struct Case {
        std::u32string name;
        bool absolute;
    };
    // A name is absolute when it starts with a separator, or with one letter and then a colon. So
    // "ab:" and ":a" are relative.
    const Case cases[] = {
        {U"/a", true}, {U"\\a", true},  {U"c:", true},   {U"C:a", true}, {U"a", false},
        {U"", false},  {U"ab:", false}, {U".\\a", false}, {U":a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        EXPECT_EQ(isAbsoluteName(c.name), c.absolute);
    }
}

TEST(Paths, BspNameReplacesTheLastComponentsExtension) {
    struct Case {
        std::u32string result;
        std::u32string bsp;
    };
    // Only the extension after the last separator is replaced, so dots in directory names stay. A
    // name without a dot gets ".bsp" appended, and a leading dot starts an extension.
    const Case cases[] = {
        {U"level1.vmf", U"level1.bsp"},
        {U"a.b.vmf", U"a.b.bsp"},
        {U"level1", U"level1.bsp"},
        {U"maps.old\\level1", U"maps.old\\level1.bsp"},
        {U"maps.old/level1", U"maps.old/level1.bsp"},
        {U"maps/level1.vmf", U"maps/level1.bsp"},
        {U"maps\\level1.vmf", U"maps\\level1.bsp"},
        {U"level1.", U"level1.bsp"},
        {U".vmf", U".bsp"},
        {U"", U".bsp"},
        {U"maps/", U"maps/.bsp"},
        {U"C:level1.vmf", U"C:level1.bsp"},
        {U"C:\\x.y\\level1", U"C:\\x.y\\level1.bsp"},
        {U"a/b.c\\d", U"a/b.c\\d.bsp"},
        {U"a\\b.c/d.e", U"a\\b.c/d.bsp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.result));
        EXPECT_EQ(toUtf8(bspName(c.result)), toUtf8(c.bsp));
    }
}

} // namespace
} // namespace tarnwick::app
