/*
 * Checks how interpret turns one top-level node of a parsed config into keyed entries, and how it
 * refuses node shapes the grammar never builds. Records come from parseConfig for real text, or
 * are built by hand with leaf and rule to reach shapes the parser cannot produce. fatalText
 * captures each failure message so it can be compared exactly.
 */
#include "ConfigFile/Interpret.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "TestSupport.hpp"

namespace tarnwick::configfile {
namespace {

using parsing::configfile::RuleType;
using parsing::configfile::TokenType;
using Rule = parsing::base::NRule<TokenType, RuleType>;
using Leaf = parsing::base::NToken<TokenType, RuleType>;

// Wraps one token of the given type and text as a record, so a test can place it in any tree.
ConfigRecord leaf(TokenType type, std::u32string image) {
    return Leaf{parsing::base::makeToken<TokenType>({}, type, std::move(image), 1, 1, 0), 0};
}

// A rule record over the given children in the given order, whether or not the grammar allows that
// shape.
ConfigRecord rule(RuleType type, std::vector<ConfigRecord> children) {
    return Rule{type, std::move(children), 0};
}

// The top-level nodes of a parsed text, as records.
std::vector<ConfigRecord> topLevel(const std::u32string& text) {
    // The children of the root rule in parser order; each one can be handed to interpret on its
    // own.
    return parsing::configfile::parseConfig(text).record().ruleChildren();
}

// Keeps only the keys, encoded as UTF-8 and in the order interpret gave them, so a test checks key
// order as well as the key set.
std::vector<std::string> keys(const KeyedEntries& pairs) {
    std::vector<std::string> out;
    for (const auto& [key, entry] : pairs) {
        out.push_back(toUtf8(key));
    }
    return out;
}

TEST(ConfigInterpret, ScopesPrefixTheirDefinitionsInFileOrder) {
    const std::vector<ConfigRecord> nodes = topLevel(U"s { int b = 1; t.u { strings [ v : \"x\" w : \"y\" ]; } "
                                                   U"bool c = true; } int d = 2;");
    ASSERT_EQ(nodes.size(), 3U);
    // The scope name and each nested scope name join with dots ahead of every key, and a strings
    // list adds one key per item: s.t.u with items v and w gives s.t.u.v and s.t.u.w. Entries come
    // in file order, so s.c follows the list.
    EXPECT_EQ(keys(interpret(U"", nodes[0])), (std::vector<std::string>{"s.b", "s.t.u.v", "s.t.u.w", "s.c"}));
    // A non-empty prefix goes in front of all of these with one dot, while an empty prefix adds no
    // leading dot.
    EXPECT_EQ(keys(interpret(U"p.q", nodes[0])),
              (std::vector<std::string>{"p.q.s.b", "p.q.s.t.u.v", "p.q.s.t.u.w", "p.q.s.c"}));
    EXPECT_EQ(keys(interpret(U"", nodes[1])), (std::vector<std::string>{"d"}));
    EXPECT_TRUE(interpret(U"", nodes[2]).empty());
}

TEST(ConfigInterpret, NamesKeepTheirTextsAsWritten) {
    const std::vector<ConfigRecord> nodes = topLevel(U"int Vec3 . /* x */ int.true = 1;");
    // Child 1 of the entry is its name. Keywords written inside a name keep their text, and the
    // spaces and comment around the dot drop out.
    const ConfigRecord& name = nodes[0].ruleChildren()[1];
    EXPECT_EQ(readAnyName(U"", name), U"Vec3.int.true");
    EXPECT_EQ(readAnyName(U"a", name), U"a.Vec3.int.true");
}

// Shapes the parser never builds end in an error, not in a read past the
// children.
TEST(ConfigInterpret, RefusesShapesTheGrammarNeverBuilds) {
    struct Case {
        std::function<void()> run;
        std::string message;
    };
    const Case cases[] = {
        {[] { interpret(U"", leaf(TokenType::TName, U"a")); }, "interpret: unexpected token node"},
        {[] { interpret(U"", rule(RuleType::RStart, {})); }, "interpret: unexpected rule node"},
        {[] { interpret(U"", rule(RuleType::RScope, {})); }, "interpret: a scope without its name"},
        {[] { interpret(U"", rule(RuleType::REntry, {leaf(TokenType::TKeyInt, U"int")})); },
         "interpret: an entry without its type keyword"},
        {[] {
             // The first child is a keyword but not a type keyword, so no entry type can be
             // chosen.
             interpret(U"", rule(RuleType::REntry, {leaf(TokenType::TKeyTrue, U"true"), leaf(TokenType::TName, U"a"),
                                                    leaf(TokenType::TAssign, U"="), leaf(TokenType::TIntLiteral, U"1")}));
         },
         "interpret: an entry of no known type"},
        {[] { readVec3(leaf(TokenType::TIntLiteral, U"1")); }, "readVec3: not a vector node"},
        {[] { readVec4(rule(RuleType::RVec4, {})); }, "readVec4: not a vector node"},
        {[] { readStrings(U"", {}); }, "readStrings: the list has no closing bracket"},
        {[] {
             // A name followed by its colon but no string after it.
             const std::vector<ConfigRecord> items = {rule(RuleType::RAnyName, {}), leaf(TokenType::TColon, U":")};
             readStrings(U"", items);
         },
         "readStrings: a name without its string"},
        {[] { readAnyName(U"", leaf(TokenType::TName, U"a")); }, "readAnyName: the name is not a rule node"},
        {[] { readAnyName(U"", rule(RuleType::RAnyName, {rule(RuleType::RAnyNamePart, {})})); },
         "readAnyName: a name part without its token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The whole message must match, so each case shows which check refused it.
        EXPECT_EQ(fatalText(c.run), c.message);
    }
}

} // namespace
} // namespace tarnwick::configfile
