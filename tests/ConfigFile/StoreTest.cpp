/*
 * Tests the config store: readConfig turns config text into a ConfigMap whose keys are full dotted
 * names and whose values are lists of typed entries, newest definition first. The helpers render
 * each entry as a string, with floats in hexadecimal, so expectations compare as plain string
 * vectors; entriesOf stands "(missing)" in for an absent key. The cases cover how scopes join into
 * keys, how literals convert (wrapping integers, float rounding, raw strings) and inserting into a
 * map that already holds entries. They also cover parse errors passed through fatalText, UTF-8
 * input, and large or deeply nested texts that must still load.
 */
#include "ConfigFile/Store.hpp"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"
#include "Parsing/Base/Parser.hpp"
#include "Support/SmallStack.hpp"
#include "TestSupport.hpp"

namespace tarnwick::configfile {
namespace {

// "%a" prints the exact binary value, so 0.5 gives 0x1p-1 and -0.0 gives -0x0p+0; a rounding
// difference of one bit changes the text.
std::string hexFloat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// An entry as text, floats in hexadecimal so that every bit (and the sign of
// zero) shows.
std::string describe(const ConfigEntry& entry) {
    // std::visit needs an overload for every alternative of ConfigEntry, so a new entry type needs
    // one here too.
    struct Describe {
        std::string operator()(const CEBool& e) const { return e.value ? "CEBool true" : "CEBool false"; }
        std::string operator()(const CEInt& e) const { return "CEInt " + std::to_string(e.value); }
        std::string operator()(const CELong& e) const { return "CELong " + std::to_string(e.value); }
        std::string operator()(const CEFloat& e) const { return "CEFloat " + hexFloat(e.value); }
        std::string operator()(const CEDouble& e) const { return "CEDouble " + hexFloat(e.value); }
        // The code points are turned into UTF-8; the brackets keep empty and space-edged strings
        // visible, e.g. "" gives "CEString []".
        std::string operator()(const CEString& e) const { return "CEString [" + toUtf8(e.value) + "]"; }
        std::string operator()(const CEVec3& e) const { return "CEVec3 " + floats(e.value); }
        std::string operator()(const CERGB& e) const { return "CERGB " + floats(e.value); }
        // Prints the three colour components, then alpha.
        std::string operator()(const CERGBA& e) const { return "CERGBA " + floats(e.colour) + " " + hexFloat(e.alpha); }
        static std::string floats(const Vec3& v) {
            return hexFloat(v[0]) + " " + hexFloat(v[1]) + " " + hexFloat(v[2]);
        }
    };
    return std::visit(Describe{}, entry);
}

std::vector<std::string> describeAll(const ConfigEntries& entries) {
    std::vector<std::string> out;
    for (const ConfigEntry& e : entries) {
        out.push_back(describe(e));
    }
    return out;
}

// find gives null for an absent key. "(missing)" cannot equal any description, since each of those
// starts with a type name.
std::vector<std::string> entriesOf(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries* found = map.find(key);
    return found == nullptr ? std::vector<std::string>{"(missing)"} : describeAll(*found);
}

// Scopes, dotted names and "strings" lists that spell the same key meet on
// that key, the last definition in the file first.
class ConfigStoreKeys : public ::testing::Test {
protected:
    // Shared text, one way of spelling keys per line: four spellings of a.b.c; a type word used as
    // a scope (int.b); "true" as a key; a scoped strings list giving s.a and s.b.c; a top-level
    // list naming k twice; empty scopes; keys that differ only in case; and an int and a string
    // both on s.a.x.
    const ConfigMap map = readConfig(U"// keys\n"
                                     U"a { b { int c = 1; } }\n"
                                     U"a.b { int c = 2; }\n"
                                     U"int a.b.c = 3;\n"
                                     U"a . /* gap */ b { int c = 4; }\n"
                                     U"int { bool b = true; }\n"
                                     U"string true = \"x\";\n"
                                     U"s { strings [ a : \"x\" b.c : \"y\" ]; }\n"
                                     U"strings [ k : \"x\" k : \"y\" ];\n"
                                     U"empty { inner { } }\n"
                                     U"int Seed.value = 1; int seed.value = 2;\n"
                                     U"s.a { int x = 1; string x = \"mixed\"; }\n");
};

TEST_F(ConfigStoreKeys, EveryDefinitionLandsOnItsFullKeyNewestFirst) {
    // The four spellings appear in file order 1 to 4, so 4 comes first; the comment and the spaces
    // around the dot do not change the key.
    EXPECT_EQ(entriesOf(map, U"a.b.c"), (std::vector<std::string>{"CEInt 4", "CEInt 3", "CEInt 2", "CEInt 1"}));
    EXPECT_EQ(entriesOf(map, U"int.b"), (std::vector<std::string>{"CEBool true"}));
    EXPECT_EQ(entriesOf(map, U"true"), (std::vector<std::string>{"CEString [x]"}));
    EXPECT_EQ(entriesOf(map, U"s.a"), (std::vector<std::string>{"CEString [x]"}));
    EXPECT_EQ(entriesOf(map, U"s.b.c"), (std::vector<std::string>{"CEString [y]"}));
    // Duplicate names in one list are both kept, the later "y" in front.
    EXPECT_EQ(entriesOf(map, U"k"), (std::vector<std::string>{"CEString [y]", "CEString [x]"}));
    // Entries of different types share one key's list.
    EXPECT_EQ(entriesOf(map, U"s.a.x"), (std::vector<std::string>{"CEString [mixed]", "CEInt 1"}));
}

TEST_F(ConfigStoreKeys, ScopesAloneDefineNothingAndCaseMatters) {
    EXPECT_EQ(entriesOf(map, U"Seed.value"), (std::vector<std::string>{"CEInt 1"}));
    EXPECT_EQ(entriesOf(map, U"seed.value"), (std::vector<std::string>{"CEInt 2"}));
    // count checks that a scope name is absent as a key, not present with an empty list.
    EXPECT_EQ(map.count(U"empty"), 0U);
    EXPECT_EQ(map.count(U"empty.inner"), 0U);
    EXPECT_EQ(map.count(U"a"), 0U);
    EXPECT_EQ(map.count(U"c"), 0U);
    // The nine keys: a.b.c, int.b, true, s.a, s.b.c, k, Seed.value, seed.value and s.a.x.
    EXPECT_EQ(map.size(), 9U);
}

TEST(ConfigStore, EmptyTextsGiveTheEmptyMap) {
    EXPECT_TRUE(readConfig(U"").empty());
    EXPECT_TRUE(readConfig(U"/* nothing */ // here\n").empty());
    // Empty scopes, nested ones included, add no keys.
    EXPECT_TRUE(readConfig(U"s { } t { u { } }").empty());
}

TEST(ConfigStore, EntriesHoldTheirConvertedValues) {
    struct Case {
        const char32_t* text;
        std::string want;
    };
    // Each text defines v. Integers wrap: 0x80000000 = 2^31 gives -2147483648, 4294967297 = 2^32 +
    // 1 gives 1, and 2^64 - 1 as long gives -1. 1e39 is inf as a float but finite as a double. -0
    // keeps its sign only as a float. Huge exponents saturate to inf or 0. A backslash before the
    // quote makes a raw string: no escapes, and the first and last characters inside are dropped,
    // so "xabcx" gives abc.
    const Case cases[] = {
        {U"bool v = false;", "CEBool false"},
        {U"bool v = true;", "CEBool true"},
        {U"int v = +5;", "CEInt 5"},
        {U"int v = -0;", "CEInt 0"},
        {U"int v = 0x7FFFFFFF;", "CEInt 2147483647"},
        {U"int v = 0x80000000;", "CEInt -2147483648"},
        {U"int v = 2147483648;", "CEInt -2147483648"},
        {U"int v = 4294967297;", "CEInt 1"},
        {U"int v = 0xffffffff;", "CEInt -1"},
        {U"long v = 0x8000000000000000;", "CELong -9223372036854775808"},
        {U"long v = 18446744073709551615;", "CELong -1"},
        {U"float v = 1.;", "CEFloat 0x1p+0"},
        {U"float v = .5;", "CEFloat 0x1p-1"},
        {U"float v = +.5;", "CEFloat 0x1p-1"},
        {U"float v = -.5e1;", "CEFloat -0x1.4p+2"},
        {U"float v = 1.e2;", "CEFloat 0x1.9p+6"},
        {U"float v = 1e+2;", "CEFloat 0x1.9p+6"},
        {U"float v = 7;", "CEFloat 0x1.cp+2"},
        {U"float v = 0x10;", "CEFloat 0x1p+4"},
        {U"float v = 1e39;", "CEFloat inf"},
        {U"float v = -1e39;", "CEFloat -inf"},
        {U"float v = 1e-50;", "CEFloat 0x0p+0"},
        {U"float v = -0;", "CEFloat -0x0p+0"},
        {U"float v = 0.1;", "CEFloat 0x1.99999ap-4"},
        {U"double v = 0.1;", "CEDouble 0x1.999999999999ap-4"},
        {U"double v = 1e39;", "CEDouble 0x1.78287f49c4a1dp+129"},
        {U"double v = 1e309;", "CEDouble inf"},
        {U"float v = 1e-99999999999;", "CEFloat 0x0p+0"},
        {U"float v = 0e99999999999;", "CEFloat 0x0p+0"},
        {U"float v = 1e99999999999;", "CEFloat inf"},
        {U"string v = \"a\\tb\";", "CEString [a\tb]"},
        {U"string v = \"\\\\\\\"\";", "CEString [\\\"]"},
        {U"string v = \"\";", "CEString []"},
        {U"string v = \\\"(dir\\new\\t)\";", "CEString [dir\\new\\t]"},
        {U"string v = \\\"xabcx\";", "CEString [abc]"},
        {U"string v = \\\"()\";", "CEString []"},
        {U"rgba v = vec4(1, 0.5, 0, 1);", "CERGBA 0x1p+0 0x1p-1 0x0p+0 0x1p+0"},
        {U"rgb v = vec3(1, 2, 3);", "CERGB 0x1p+0 0x1p+1 0x1.8p+1"},
        {U"vec3 v = vec3(1, 2, 3);", "CEVec3 0x1p+0 0x1p+1 0x1.8p+1"},
        {U"vec3 v = vec3(-1, +2., .5e1);", "CEVec3 -0x1p+0 0x1p+1 0x1.4p+2"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's config text.
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(entriesOf(readConfig(c.text), U"v"), std::vector<std::string>{c.want});
    }
}

// Entries already in the given map count as older than the parsed ones: the parsed a = 2 goes in
// front of the 1 that was there.
TEST(ConfigStore, InsertsIntoTheMapItIsGiven) {
    ConfigMap start;
    start[U"a"].push_front(CEInt{1});
    const parsing::configfile::ConfigTree root = parsing::configfile::parseConfig(U"int a = 2; int b = 3;");
    const ConfigMap map = insertEntries(root.ruleChildren(), start);
    EXPECT_EQ(entriesOf(map, U"a"), (std::vector<std::string>{"CEInt 2", "CEInt 1"}));
    EXPECT_EQ(entriesOf(map, U"b"), (std::vector<std::string>{"CEInt 3"}));
}

TEST(ConfigStore, AListOfEntriesIsWrittenNewestFirst) {
    ConfigMap map;
    // A list assigned directly keeps its order; getInt gives the front entry's value, 2.
    map[U"k.l"] = {CEInt{2}, CEString{U"x"}, CEInt{1}};
    EXPECT_EQ(entriesOf(map, U"k.l"), (std::vector<std::string>{"CEInt 2", "CEString [x]", "CEInt 1"}));
    EXPECT_EQ(getInt(map, U"k.l"), 2);
    EXPECT_EQ(map.size(), 1U);
}

TEST(ConfigStore, PassesParseErrorsThrough) {
    // Positions count from 1: in "int a = 1; int b = ;" the ';' with no value before it is
    // character 20, and the '?' in the second text is character 12.
    EXPECT_EQ(fatalText([] { readConfig(U"int a = 1; int b = ;"); }), "Line 1, char 20: No rule match including this");
    EXPECT_EQ(fatalText([] { readConfig(U"int a = 1; ?"); }), "Line 1, char 12: No token match");
}

// Every definition of every key, in the map's own order.
std::vector<std::vector<std::string>> everyEntry(const ConfigMap& map) {
    std::vector<std::vector<std::string>> out;
    // Only the entry lists are collected, not the keys, in whatever order the map iterates.
    map.forEachEntries([&out](const ConfigEntries& entries) { out.push_back(describeAll(entries)); });
    return out;
}

// A file's text is loaded from its UTF-8 bytes; the map is the one its code
// points give.
TEST_F(ConfigStoreKeys, TheTextAsUtf8LoadsTheSameMap) {
    // Non-ASCII code points inside an escaped string, a raw string and a strings list, plus rgba,
    // long and double literals, so both readers must agree on every kind of entry.
    const std::u32string text = U"a { b { int c = 1; } } string e = \"\u00e9\\t\U0001F600\";\n"
                                U"s.t { string p = \\\"\u00e9C:\\d\u00e9\"; strings [ k : \"\u4e2d\" ]; }\n"
                                U"rgba c = vec4(1, .5, -0, 1e0); long l = 0x7fffffffffffffff; double d = 1.e-3;";
    const ConfigMap fromBytes = readConfigUtf8(toUtf8(text));
    const ConfigMap fromCodePoints = readConfig(text);
    EXPECT_EQ(everyEntry(fromBytes), everyEntry(fromCodePoints));
    // The raw string's delimiters are é on both sides. They come off as whole code points, two
    // bytes each in UTF-8, leaving C:\d.
    EXPECT_EQ(entriesOf(fromBytes, U"s.t.p"), (std::vector<std::string>{"CEString [C:\\d]"}));
    // A leading comment line and a space before the key do not change the key.
    EXPECT_EQ(everyEntry(readConfigUtf8(toUtf8(U"// keys\n a.b { int c = 2; }"))),
              (std::vector<std::vector<std::string>>{{"CEInt 2"}}));
    EXPECT_EQ(fatalText([] { readConfigUtf8("int a = 1;\n\u00e9 = 2;"); }), "Line 2, char 1: No token match");
}

// Keys written in code points may hold any of them; each is its own key.
TEST(ConfigStore, KeysOfAnyCodePointsAreKeptApart) {
    ConfigMap map;
    // 0xD800 is a lone surrogate, which UTF-8 cannot encode; a u32string key still holds it.
    const std::u32string surrogate(1, char32_t{0xD800});
    map[U"\u00e9.x"].push_front(CEInt{1});
    map[U"\U0001F600.x"].push_front(CEInt{2});
    map[surrogate + U".x"].push_front(CEInt{3});
    map[U"\uFFFD.x"].push_front(CEInt{4});
    EXPECT_EQ(entriesOf(map, U"\u00e9.x"), std::vector<std::string>{"CEInt 1"});
    EXPECT_EQ(entriesOf(map, U"\U0001F600.x"), std::vector<std::string>{"CEInt 2"});
    EXPECT_EQ(entriesOf(map, surrogate + U".x"), std::vector<std::string>{"CEInt 3"});
    EXPECT_EQ(entriesOf(map, U"\uFFFD.x"), std::vector<std::string>{"CEInt 4"});
    // Keys are not folded: "e.x" is not "é.x", and the surrogate key stays apart from U+FFFD.
    EXPECT_EQ(entriesOf(map, U"e.x"), std::vector<std::string>{"(missing)"});
    EXPECT_EQ(map.size(), 4U);
}

// Half of them plain entries (every other one redefining one key), half the
// pairs of one "strings" list.
TEST(ConfigStore, LoadsAHundredThousandDefinitions) {
    std::u32string text;
    std::u32string list = U"strings [";
    // Even i gives "int k<i>", odd i gives "int same", and each i adds "s<i>" to the list. That
    // makes 25000 k keys, one same key and 50000 s keys, 75001 in all.
    for (int i = 0; i < 50000; ++i) {
        const std::u32string n = fromUtf8(std::to_string(i));
        text += (i % 2 == 0 ? U"int k" + n : U"int same") + U" = " + n + U";\n";
        list += U" s" + n + U" : \"" + n + U"\"";
    }
    text += list + U" ];\n";
    const ConfigMap map = readConfig(text);
    EXPECT_EQ(map.size(), 75001U);
    EXPECT_EQ(entriesOf(map, U"k0"), std::vector<std::string>{"CEInt 0"});
    EXPECT_EQ(entriesOf(map, U"k49998"), std::vector<std::string>{"CEInt 49998"});
    EXPECT_EQ(entriesOf(map, U"s49999"), std::vector<std::string>{"CEString [49999]"});
    const ConfigEntries& same = map.at(U"same");
    ASSERT_EQ(same.size(), 25000U);
    // same holds the odd values 1 to 49999, newest first.
    EXPECT_EQ(describe(same.front()), "CEInt 49999");
    EXPECT_EQ(describe(same.back()), "CEInt 1");
}

// One scope per line, an entry innermost.
std::u32string nestedScopes(int depth) {
    std::u32string text;
    for (int i = 0; i < depth; ++i) {
        text += U"a {\n";
    }
    text += U"int x = 1;\n";
    for (int i = 0; i < depth; ++i) {
        text += U"}\n";
    }
    return text;
}

// Nesting is walked without recursion, in the parser and in the store: a
// stack far too small for one frame per level is enough.
TEST(ConfigStore, LoadsDeeplyNestedScopesOnASmallStack) {
    // The innermost key is "a." repeated 20000 times, followed by "x".
    const int depth = 20000;
    std::u32string key;
    for (int i = 0; i < depth; ++i) {
        key += U"a.";
    }
    key += U"x";
    // At 256 KiB for 20000 levels, each level gets about 13 bytes of stack, far less than any
    // recursive frame.
    testing::runOnSmallStack(256 * 1024, [&] {
        const ConfigMap map = readConfig(nestedScopes(depth));
        ASSERT_EQ(map.size(), 1U);
        EXPECT_EQ(entriesOf(map, key), std::vector<std::string>{"CEInt 1"});
        // Dropping ".x" leaves the innermost scope's name, which must not be a key.
        EXPECT_EQ(map.count(key.substr(0, key.size() - 2)), 0U);
    });
}

// A long scope name shared by many entries is stored once; every definition
// still lands on the whole key, and keys that only share the prefix differ.
TEST(ConfigStore, LongScopeNamesAreSharedByTheirEntries) {
    const std::u32string scope(3000, U'a');
    std::u32string text = scope + U" {";
    // Each pass sets b = i and one of c0, c1 or c2 (i % 3), giving four keys. c2 gets i = 2, 5, …
    // 1997, which is 666 entries.
    for (int i = 0; i < 2000; ++i) {
        text += U" int b = " + fromUtf8(std::to_string(i)) + U"; int c" + fromUtf8(std::to_string(i % 3)) + U" = 1;";
    }
    text += U" }";
    const ConfigMap map = readConfig(text);
    EXPECT_EQ(map.size(), 4U);
    const ConfigEntries& b = map.at(scope + U".b");
    ASSERT_EQ(b.size(), 2000U);
    EXPECT_EQ(describe(b.front()), "CEInt 1999");
    EXPECT_EQ(describe(b.back()), "CEInt 0");
    EXPECT_EQ(entriesOf(map, scope + U".c2").size(), 666U);
    // Scope names one 'a' short, one 'a' longer, and the bare scope are all absent.
    EXPECT_EQ(entriesOf(map, scope.substr(1) + U".b"), std::vector<std::string>{"(missing)"});
    EXPECT_EQ(entriesOf(map, scope + U"a.b"), std::vector<std::string>{"(missing)"});
    EXPECT_EQ(entriesOf(map, scope), std::vector<std::string>{"(missing)"});
}

} // namespace
} // namespace tarnwick::configfile
