/*
 * Tests the list renderers: bracket lists with a ", " or a bare "," separator, appending after
 * existing text, and composing renderers in order. Each renderer appends its text to an output
 * Text, and render runs one on an empty Text.
 */
#include "Parsing/Base/ShowList.hpp"

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::base {
namespace {

// The lambda holds its own Text copy made from t, so the renderer appends the same string each
// time it runs.
Renderer text(const char32_t* t) {
    return [t = Text(t)](Text& out) { out += t; };
}

std::vector<Renderer> items(std::initializer_list<const char32_t*> texts) {
    std::vector<Renderer> out;
    for (const char32_t* t : texts) {
        out.push_back(text(t));
    }
    return out;
}

TEST(ShowList, BracketListsWithBothSeparators) {
    struct Case {
        const char* name;
        std::vector<Renderer> items;
        std::string loose;
        std::string tight;
    };
    // Separators go only between items, so n items give n-1 of them: three items give "[a, b, c]",
    // and two empty ones give "[, ]".
    const Case cases[] = {
        {"no items", items({}), "[]", "[]"},
        {"one item has no separator", items({U"a"}), "[a]", "[a]"},
        {"three items", items({U"a", U"b", U"c"}), "[a, b, c]", "[a,b,c]"},
        {"two empty items leave only the separator", items({U"", U""}), "[, ]", "[,]"},
        {"item text is written as it is", items({U"[x, y]", U" \u00e9\n"}), "[[x, y],  \u00e9\n]",
         "[[x, y], \u00e9\n]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf8(render(showsBracketList(c.items))), c.loose);
        EXPECT_EQ(toUtf8(render(showsBracketListTight(c.items))), c.tight);
    }
}

TEST(ShowList, RenderedListGoesInFrontOfWhatFollows) {
    const Renderer first = showsBracketList(items({U"a", U"b"}));
    const Renderer second = showsBracketListTight(items({U"c", U"d"}));
    // Starting from "> " shows that renderers append after existing text rather than replacing it.
    Text out = U"> ";
    first(out);
    second(out);
    EXPECT_EQ(toUtf8(out), "> [a, b][c,d]");
    EXPECT_EQ(toUtf8(render(composeShows({first, second}))), "[a, b][c,d]");
}

TEST(ShowList, ComposeWritesInListOrder) {
    EXPECT_EQ(toUtf8(render(composeShows({}))), "");
    // Separators come out exactly as given, so a comma followed by a comma-space gives ",, ".
    EXPECT_EQ(toUtf8(render(composeShows({showsOpenBracket, text(U"x"), showsComma, showsCommaSpace,
                                          showsCloseBracket}))),
              "[x,, ]");
    // Lists nest: a composed renderer is an item like any other.
    EXPECT_EQ(toUtf8(render(showsBracketList({composeShows(items({U"a", U"b"})), showsBracketListTight({})}))),
              "[ab, []]");
}

} // namespace
} // namespace tarnwick::parsing::base
