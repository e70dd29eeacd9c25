/*
 * Checks lookup in a ConfigMap read from one text. A key can hold several entries; the list
 * lookups give all of them, newest first or in file order, while the typed getters look only at
 * the newest. The get functions fail with a fixed message on a missing key or a different variant.
 * The maybe functions give an empty optional in both of those cases.
 */
#include "ConfigFile/Lookup.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "ConfigFile/Store.hpp"
#include "TestSupport.hpp"

namespace tarnwick::configfile {
namespace {

// Each test gets its own map read from this text. n is defined twice, as an int and then a float,
// and the strings list defines listed at top level.
class ConfigLookup : public ::testing::Test {
protected:
    const ConfigMap map = readConfig(U"int n = 1;\n"
                                     U"float n = 2.5;\n"
                                     U"bool b = true; int i = 7; long l = 8; float f = 7; double d = 0.25;\n"
                                     U"string s = \"text\";\n"
                                     U"vec3 v = vec3(1, 2, 3); rgb c = vec3(4, 5, 6);\n"
                                     U"rgba ca = vec4(1, 0.5, 0, 0.75);\n"
                                     U"outer { int inner = 3; }\n"
                                     U"strings [ listed : \"from a list\" ];\n");
};

TEST_F(ConfigLookup, OnlyTheNewestEntryAnswers) {
    // lookupEntries lists the newest entry first, so n's float comes before its int;
    // lookupEntriesInOrder gives file order instead.
    ASSERT_EQ(lookupEntries(map, U"n").size(), 2U);
    EXPECT_TRUE(std::holds_alternative<CEFloat>(lookupEntries(map, U"n")[0]));
    EXPECT_TRUE(std::holds_alternative<CEInt>(lookupEntries(map, U"n")[1]));
    const std::vector<ConfigEntry> inOrder = lookupEntriesInOrder(map, U"n");
    ASSERT_EQ(inOrder.size(), 2U);
    EXPECT_TRUE(std::holds_alternative<CEInt>(inOrder[0]));
    EXPECT_TRUE(std::holds_alternative<CEFloat>(inOrder[1]));
    EXPECT_TRUE(std::holds_alternative<CEFloat>(lookupEntry(map, U"n")));
    EXPECT_EQ(getFloat(map, U"n"), 2.5f);
    // The newest entry for n is a float, so getInt fails even though an older int entry exists;
    // maybeInt likewise gives nothing.
    EXPECT_EQ(fatalText([&] { getInt(map, U"n"); }), "ConfigFile: Couldn't find a int entry for the key \"n\"");
    EXPECT_FALSE(maybeInt(map, U"n").has_value());
    EXPECT_EQ(maybeFloat(map, U"n"), 2.5f);
}

TEST_F(ConfigLookup, GettersReturnTheirVariantsValue) {
    EXPECT_TRUE(getBool(map, U"b"));
    EXPECT_EQ(getInt(map, U"i"), 7);
    EXPECT_EQ(getLong(map, U"l"), 8);
    EXPECT_EQ(getFloat(map, U"f"), 7.0f);
    EXPECT_EQ(getDouble(map, U"d"), 0.25);
    EXPECT_EQ(getString(map, U"s"), U"text");
    EXPECT_EQ(getString(map, U"listed"), U"from a list");
    // rgb and rgba keys are read with their own getters. getRGBA gives the first three components
    // as a Vec3 and the fourth on its own.
    EXPECT_EQ(getVec3(map, U"v"), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(getRGB(map, U"c"), (Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(getRGBA(map, U"ca"), (std::pair<Vec3, float>{{1.0f, 0.5f, 0.0f}, 0.75f}));
    // A scope name joins the key with a dot, so inner is found only as outer.inner.
    EXPECT_EQ(getInt(map, U"outer.inner"), 3);
    EXPECT_EQ(maybeBool(map, U"b"), true);
    EXPECT_EQ(maybeLong(map, U"l"), 8);
    EXPECT_EQ(maybeDouble(map, U"d"), 0.25);
    EXPECT_EQ(maybeString(map, U"s"), U"text");
    EXPECT_EQ(maybeVec3(map, U"v"), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(maybeRGB(map, U"c"), (Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(maybeRGBA(map, U"ca"), (std::pair<Vec3, float>{{1.0f, 0.5f, 0.0f}, 0.75f}));
}

// No variant stands in for another, and a missing key always fails with the
// untyped message.
TEST_F(ConfigLookup, MismatchesAndMissingKeysFailWithTheirMessages) {
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    // Keys match exactly: N does not find n, inner needs its scope, and a scope name such as outer
    // holds no entry. A key with non-ASCII letters appears UTF-8 encoded in the message. vec3 and
    // rgb entries do not answer each other's getters, though both hold three floats, and int and
    // float do not convert into each other.
    const Case cases[] = {
        {[&] { getBool(map, U"missing"); }, "ConfigFile: Couldn't find an entry for the key \"missing\""},
        {[&] { lookupEntries(map, U"N"); }, "ConfigFile: Couldn't find an entry for the key \"N\""},
        {[&] { lookupEntriesInOrder(map, U"inner"); }, "ConfigFile: Couldn't find an entry for the key \"inner\""},
        {[&] { lookupEntry(map, U"outer"); }, "ConfigFile: Couldn't find an entry for the key \"outer\""},
        {[&] { getRGBA(map, U"x\u00E9"); }, "ConfigFile: Couldn't find an entry for the key \"x\xC3\xA9\""},
        {[&] { getBool(map, U"i"); }, "ConfigFile: Couldn't find a bool entry for the key \"i\""},
        {[&] { getInt(map, U"f"); }, "ConfigFile: Couldn't find a int entry for the key \"f\""},
        {[&] { getLong(map, U"i"); }, "ConfigFile: Couldn't find a long entry for the key \"i\""},
        {[&] { getFloat(map, U"i"); }, "ConfigFile: Couldn't find a float entry for the key \"i\""},
        {[&] { getDouble(map, U"f"); }, "ConfigFile: Couldn't find a double entry for the key \"f\""},
        {[&] { getString(map, U"b"); }, "ConfigFile: Couldn't find a string entry for the key \"b\""},
        {[&] { getVec3(map, U"c"); }, "ConfigFile: Couldn't find a vec3 entry for the key \"c\""},
        {[&] { getRGB(map, U"v"); }, "ConfigFile: Couldn't find a rgb entry for the key \"v\""},
        {[&] { getRGB(map, U"ca"); }, "ConfigFile: Couldn't find a rgb entry for the key \"ca\""},
        {[&] { getRGBA(map, U"c"); }, "ConfigFile: Couldn't find a rgba entry for the key \"c\""},
        {[] { errorNoStringEntry(U"dataDir"); }, "ConfigFile: Couldn't find a string entry for the key \"dataDir\""},
        {[] { errorNoEntry(U""); }, "ConfigFile: Couldn't find an entry for the key \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // fatalText turns each failure into its message, so a case that succeeds or fails
        // differently shows up as a mismatch.
        EXPECT_EQ(fatalText(c.run), c.message);
    }
}

TEST_F(ConfigLookup, OptionalReadsGiveNothingForMissingKeysAndOtherVariants) {
    // The Maybe lookups give nullopt where the plain lookups would fail. A maybe getter gives
    // nullopt for a different variant as well as for a missing key.
    EXPECT_FALSE(lookupMaybe(map, U"missing").has_value());
    EXPECT_FALSE(lookupEntryMaybe(map, U"missing").has_value());
    EXPECT_FALSE(lookupEntriesInOrderMaybe(map, U"missing").has_value());
    EXPECT_FALSE(maybeBool(map, U"missing").has_value());
    EXPECT_FALSE(maybeVec3(map, U"c").has_value());
    EXPECT_FALSE(maybeRGBA(map, U"c").has_value());
    EXPECT_FALSE(maybeLong(map, U"i").has_value());
    EXPECT_FALSE(maybeString(map, U"outer").has_value());
    ASSERT_TRUE(lookupMaybe(map, U"n").has_value());
    EXPECT_EQ(lookupMaybe(map, U"n")->size(), 2U);
    ASSERT_TRUE(lookupEntriesInOrderMaybe(map, U"n").has_value());
    // The Maybe forms keep the orders of their plain counterparts: the in-order list starts with
    // n's int, and the single entry is the newest, the float.
    EXPECT_TRUE(std::holds_alternative<CEInt>(lookupEntriesInOrderMaybe(map, U"n")->front()));
    EXPECT_TRUE(std::holds_alternative<CEFloat>(*lookupEntryMaybe(map, U"n")));
}

} // namespace
} // namespace tarnwick::configfile
