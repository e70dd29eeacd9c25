/*
 * Tests the map text reader against hand-written and generated map texts. readBlocks turns the
 * text into nested blocks whose key/value lines keep their written order, and readSolids turns the
 * solid blocks inside them into sides made of numbers. Each malformed input must be refused with
 * the exact message that says what went wrong and, for the block reader, on which line.
 */
#include "Maps/Support/MapText.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Maps/HandMade.hpp"

namespace tarnwick::maps {
namespace {

TEST(MapText, ReadsBlocksValuesAndRepeatedKeys) {
    // The text ends its lines with CRLF and nests connections inside entity, and the two OnTrigger
    // lines there share one key.
    const auto map = readBlocks(
        "viewsettings{\r\n\"nGridSpacing\" \"16\"}\r\nworld{\r\n\"classname\" \"worldspawn\"}\r\nentity{\r\n"
        "\"classname\" \"logic_relay\"\r\nconnections{\r\n\"OnTrigger\" \"t2,Trigger,,0,-1\"\r\n"
        "\"OnTrigger\" \"t1,Enable,,0,-1\"}}\r\n");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].name, "viewsettings");
    EXPECT_EQ(map[0].value("nGridSpacing"), "16");
    EXPECT_EQ(map[1].value("classname"), "worldspawn");
    const auto connections = map[2].children("connections");
    ASSERT_EQ(connections.size(), 1u);
    ASSERT_EQ(connections[0]->values.size(), 2u);
    // values keeps duplicate keys in the order they were written, so index 1 is the second
    // OnTrigger line.
    EXPECT_EQ(connections[0]->values[1].second, "t1,Enable,,0,-1");
    // value() scans every line of the block and refuses a key it finds twice, rather than
    // returning the first match.
    EXPECT_EQ(fatalOf([&] { connections[0]->value("OnTrigger"); }),
              "block \"connections\" has the key \"OnTrigger\" twice");
}

TEST(MapText, RefusesTextThatIsNoMap) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"world{\r\n\"classname\" \"worldspawn\"", "map text, line 2: the text ends inside block \"world\""},
        {"world{}}", "map text, line 1: a closing brace without its block"},
        {"\"k\" \"v\"", "map text, line 1: a key/value line outside any block"},
        {"world{\r\n\"classname\"\r\n\"worldspawn\"}", "map text, line 2: the key \"classname\" without its value on the same line"},
        {"world{\r\n\"classname\" \"worldspawn}", "map text, line 2: a quoted text that does not end on its line"},
        {"world {}", "map text, line 1: a block name without its opening brace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fatalOf([&] { readBlocks(c.text); }), c.message);
    }
}

TEST(MapText, ReadsSolidsOfTheWorldBeforeThoseOfEntities) {
    const std::string text =
        mapText(boxText({0, 0, 0}, {16, 16, 16}),
                "\r\nentity{\r\n\"classname\" \"func_detail\"" + boxText({32, 0, 0}, {48, 8, 4}) + "}");
    // readSolids makes one pass over world blocks, then a second over entity blocks, and names
    // each entity solid by its classname.
    const auto solids = readSolids(readBlocks(text));
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(solids[0].owner, "world");
    EXPECT_EQ(solids[1].owner, "func_detail");
    ASSERT_EQ(solids[1].sides.size(), 6u);
    // The test expects side 0 to be the top of the box from (32,0,0) to (48,8,4), so all three of
    // its points lie at z 4.
    const SideText& top = solids[1].sides[0];
    EXPECT_EQ(top.points[0], (Point{32, 8, 4}));
    EXPECT_EQ(top.points[2], (Point{48, 0, 4}));
    EXPECT_EQ(top.uaxis.direction, (Point{1, 0, 0}));
    EXPECT_EQ(top.vaxis.scale, 0.25);
    EXPECT_EQ(top.material, "DEV/DEV_MEASUREGENERIC01B");
}

TEST(MapText, ReadsTheWritersShortNumberForms) {
    // The numbers take forms that std::from_chars accepts: no leading zero (.5, -.5) and exponents
    // (1.0e7, 5.0e-2).
    const std::string text = mapText("\r\nsolid{" + sideText({.5, -.5, 1.0e7}, {0, 0, 0}, {1, 2, 3}, "[-.25 0 0 5.0e-2] .25",
                                                             "[0 0 -1 -8] 1.5") +
                                     "}");
    const auto solids = readSolids(readBlocks(text));
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0].sides[0].points[0], (Point{0.5, -0.5, 1.0e7}));
    EXPECT_EQ(solids[0].sides[0].uaxis.direction[0], -0.25);
    // Exact equality holds because from_chars rounds 5.0e-2 to the same nearest double as the
    // literal 0.05.
    EXPECT_EQ(solids[0].sides[0].uaxis.shift, 0.05);
    EXPECT_EQ(solids[0].sides[0].vaxis.shift, -8);
    EXPECT_EQ(solids[0].sides[0].vaxis.scale, 1.5);
}

TEST(MapText, RefusesSidesWhoseNumbersDoNotRead) {
    const struct {
        const char* plane;
        const char* uaxis;
        const char* message;
    } cases[] = {
        {"(0 0 0) (1 0 0)", "[1 0 0 0] .25", "expected '(' in \"(0 0 0) (1 0 0)\""},
        {"(0 0 0) (1 0 0) (0 x 0)", "[1 0 0 0] .25", "no number at \"x 0)\""},
        {"(0 0 0) (1 0 0) (0 1 0) (5", "[1 0 0 0] .25", "text after the numbers in \"(0 0 0) (1 0 0) (0 1 0) (5\""},
        {"(0 0 0) (1 0 0) (0 1 0)", "[1 0 0] .25", "no number at \"] .25\""},
    };
    // A plane must be three bracketed points with nothing after them. With only two points, the
    // third expect('(') reaches the end. The letter x is no number. The text (5 after the third
    // point is left over for end(). An axis with three numbers before ] makes the shift read start
    // at ].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        const std::string text = "world{\r\nsolid{\r\nside{\r\n\"plane\" \"" + std::string(c.plane) +
                                 "\"\r\n\"material\" \"M\"\r\n\"uaxis\" \"" + c.uaxis +
                                 "\"\r\n\"vaxis\" \"[0 1 0 0] .25\"}}}";
        EXPECT_EQ(fatalOf([&] { readSolids(readBlocks(text)); }), c.message);
    }
}

} // namespace
} // namespace tarnwick::maps
