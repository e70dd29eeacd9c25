#include "Parsing/Base/Definitions.hpp"

#include <gtest/gtest.h>

#include "Parsing/Base/TestLanguage.hpp"

namespace tarnwick::parsing::base {
namespace {

using namespace testlang;

TToken simple(Tok type, const char32_t* image, int32_t line, int32_t column, int32_t index) {
    return makeSimpleToken(type, Text(image), line, column, index);
}

TToken full(std::vector<TToken> prefix, Tok type, const char32_t* image, int32_t line, int32_t column,
            int32_t index) {
    return makeToken(std::move(prefix), type, Text(image), line, column, index);
}

Tree leaf(TToken token, int32_t number) {
    return NToken<Tok, Rule>{std::move(token), number};
}

Tree rule(Rule type, std::vector<Tree> children, int32_t number) {
    return NRule<Tok, Rule>{type, std::move(children), number};
}

std::vector<Tree> list(Tree a) {
    std::vector<Tree> out;
    out.push_back(std::move(a));
    return out;
}

std::vector<Tree> list(Tree a, Tree b) {
    std::vector<Tree> out = list(std::move(a));
    out.push_back(std::move(b));
    return out;
}

TEST(AdvanceLineColumn, OnlyLineFeedStartsALine) {
    struct Case {
        const char* name;
        Text text;
        LineColumn from;
        LineColumn want;
    };
    const Case cases[] = {
        {"empty text", U"", {1, 1}, {1, 1}},
        {"tab is one column", U"a\tb", {1, 1}, {1, 4}},
        {"CR LF is one break", U"\r\n", {3, 7}, {4, 1}},
        {"lone CR moves nothing", U"\r", {3, 7}, {3, 7}},
        {"two line feeds", U"\n\n", {2, 9}, {4, 1}},
        {"a code point is one column", U"\u00e9", {1, 1}, {1, 2}},
        {"column after a break counts on", U"ab\ncd", {5, 5}, {6, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(advanceLineColumn(c.from.line, c.from.column, c.text), c.want);
    }
}

TEST(TokenRecord, PrefixSelectorFailsOnSimpleToken) {
    const TToken token = simple(Tok::TA, U"a", 4, 2, 7);
    EXPECT_EQ(fatalText([&] { (void)token.tokPrefix(); }), "No match in record selector tokPrefix");
    EXPECT_EQ(token.tokLine, 4);
    EXPECT_TRUE(token.isSimpleToken());

    const TToken withPrefix = full({token}, Tok::TB, U"b", 4, 3, 8);
    EXPECT_FALSE(withPrefix.isSimpleToken());
    EXPECT_EQ(withPrefix.tokPrefix(), std::vector<TToken>{token});
}

TEST(TokenRecord, EqualityComparesEveryFieldAndTheVariant) {
    const TToken base = full({}, Tok::TA, U"a", 1, 2, 3);
    struct Case {
        const char* name;
        TToken other;
        bool equal;
    };
    const Case cases[] = {
        {"identical", full({}, Tok::TA, U"a", 1, 2, 3), true},
        {"SimpleToken with the same fields", simple(Tok::TA, U"a", 1, 2, 3), false},
        {"other type", full({}, Tok::TB, U"a", 1, 2, 3), false},
        {"other image", full({}, Tok::TA, U"b", 1, 2, 3), false},
        {"other line", full({}, Tok::TA, U"a", 9, 2, 3), false},
        {"other column", full({}, Tok::TA, U"a", 1, 9, 3), false},
        {"other index", full({}, Tok::TA, U"a", 1, 2, 9), false},
        {"other prefix", full({simple(Tok::TSpace, U" ", 1, 1, 2)}, Tok::TA, U"a", 1, 2, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(base != c.other, !c.equal);
    }
}

TEST(ParseTreeRecord, SelectorsFailOnTheOtherVariant) {
    const Tree token = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
    const Tree node = rule(Rule::RA, list(leaf(full({}, Tok::TB, U"b", 1, 2, 1), 1)), 2);

    EXPECT_EQ(fatalText([&] { (void)node.tokToken(); }), "No match in record selector tokToken");
    EXPECT_EQ(fatalText([&] { (void)token.ruleChildren(); }), "No match in record selector ruleChildren");
    EXPECT_EQ(fatalText([&] { (void)token.ruleType(); }), "No match in record selector ruleType");

    EXPECT_EQ(token.nodeNumber(), 0);
    EXPECT_EQ(node.nodeNumber(), 2);
    EXPECT_EQ(node.ruleType(), Rule::RA);
    EXPECT_EQ(node.ruleChildren().size(), 1u);
    EXPECT_EQ(token.tokToken().tokImage, U"a");
    EXPECT_TRUE(token.isTokenNode());
    EXPECT_FALSE(token.isRuleNode());
    EXPECT_TRUE(node.isRuleNode());
    EXPECT_FALSE(node.isTokenNode());
}

TEST(ParseTreeRecord, EqualityReachesIntoChildrenAndNumbers) {
    auto make = [](int32_t innerNumber, const char32_t* image) {
        return rule(Rule::RStart, list(leaf(full({}, Tok::TA, image, 1, 1, 0), innerNumber)), 1);
    };
    EXPECT_TRUE(make(0, U"a") == make(0, U"a"));
    EXPECT_FALSE(make(0, U"a") != make(0, U"a"));
    EXPECT_TRUE(make(0, U"a") != make(5, U"a"));
    EXPECT_TRUE(make(0, U"a") != make(0, U"b"));
    EXPECT_TRUE(make(0, U"a") != rule(Rule::RA, list(leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0)), 1));
    EXPECT_TRUE(leaf(full({}, Tok::TA, U"a", 1, 1, 0), 1) != rule(Rule::RStart, {}, 1));
}

TEST(TreeWalks, TokensWithAndWithoutPrefix) {
    const TToken a = simple(Tok::TSpace, U" ", 1, 1, 0);
    const TToken b = simple(Tok::TComment, U"#c\n", 1, 2, 1);
    const TToken t = full({a, b}, Tok::TX, U"x", 2, 1, 2);
    const Tree tree = rule(Rule::RStart, list(leaf(t, 0)), 1);

    EXPECT_EQ(tokens(true, tree), (std::vector<TToken>{a, b, t}));
    EXPECT_EQ(tokens(false, tree), std::vector<TToken>{t});
    EXPECT_TRUE(tokens(true, rule(Rule::RStart, {}, 0)).empty());
}

TEST(TreeWalks, TokensFailOnSimpleTokenLeafEitherWay) {
    const Tree tree = rule(Rule::RStart, list(leaf(simple(Tok::TA, U"a", 1, 1, 0), 0)), 1);
    const std::string want = "Parsing/Base/Definitions, lines 85 to 86: Non-exhaustive patterns in function tokens";
    EXPECT_EQ(fatalText([&] { tokens(true, tree); }), want);
    EXPECT_EQ(fatalText([&] { tokens(false, tree); }), want);
}

TEST(TreeWalks, RuleNodesAndAllNodesPutChildrenBeforeParents) {
    // r1 [t1, r2 [t2]]
    const Tree r1 = rule(Rule::RStart,
                         list(leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0),
                              rule(Rule::RA, list(leaf(full({}, Tok::TB, U"b", 1, 2, 1), 1)), 2)),
                         3);
    const Tree* t1 = &r1.ruleChildren()[0];
    const Tree* r2 = &r1.ruleChildren()[1];
    const Tree* t2 = &r2->ruleChildren()[0];

    EXPECT_EQ(ruleNodes(r1), (std::vector<const Tree*>{r2, &r1}));
    EXPECT_EQ(allNodes(r1), (std::vector<const Tree*>{t1, t2, r2, &r1}));
    EXPECT_EQ(allNodes(*t1), std::vector<const Tree*>{t1});
    EXPECT_TRUE(ruleNodes(*t1).empty());
}

TEST(TreeText, TokenSourceTextPutsPrefixAndImageBeforeTheRest) {
    const TToken x = simple(Tok::TX, U"x", 1, 1, 0);
    EXPECT_EQ(tokenSourceText(false, x, U"yz"), U"xyz");
    EXPECT_EQ(fatalText([&] { tokenSourceText(true, x, U"yz"); }), "No match in record selector tokPrefix");

    const TToken withPrefix = full({simple(Tok::TSpace, U" ", 1, 1, 0), simple(Tok::TComment, U"#c", 1, 2, 1)},
                                   Tok::TA, U"a", 1, 4, 2);
    EXPECT_EQ(tokenSourceText(true, withPrefix, U"!"), U" #ca!");
    EXPECT_EQ(tokenSourceText(false, withPrefix, U""), U"a");
}

TEST(TreeText, ParseTreeTextRebuildsTheParsedInput) {
    const std::string input = "  a # note\n(b\tc)  # tail\n";
    const Parser<Tok, Rule> parser = makeParser({
        {{XToken{Tok::TA, 1}}, {XToken{Tok::TOpen, 2}}, {XRule{Rule::RA, 3}}, {XToken{Tok::TClose, 4}},
         {XTokenTerm{Tok::TEOF}}},
        {{XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TC}}},
    });
    const Tree tree = parseTokens<Tok, Rule>(tokenize, parser, fromUtf8(input));
    EXPECT_EQ(toUtf8(parseTreeText(tree)), input);
    EXPECT_EQ(toUtf8(parseTreesText(tree.ruleChildren())), input);
    EXPECT_EQ(toUtf8(parseTreeText(tree.ruleChildren()[2])), "b\tc");
    EXPECT_EQ(parseTreesText(std::vector<Tree>{}), U"");
}

TEST(TreeText, SimpleTokenLeafHasNoPrefixToWrite) {
    const Tree tree = rule(Rule::RStart, list(leaf(simple(Tok::TA, U"a", 1, 1, 0), 0)), 1);
    EXPECT_EQ(fatalText([&] { parseTreeText(tree); }), "No match in record selector tokPrefix");
    EXPECT_EQ(fatalText([&] { parseTreesText(tree.ruleChildren()); }), "No match in record selector tokPrefix");
}

TEST(TreeStats, CountsNodesAndDeepestLeafPerSubtree) {
    // NRule [NToken (Token), NRule [NToken (SimpleToken)]]
    const Tree root = rule(Rule::RStart,
                           list(leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0),
                                rule(Rule::RA, list(leaf(simple(Tok::TB, U"b", 1, 2, 1), 1)), 2)),
                           3);
    const Tree* leaf1 = &root.ruleChildren()[0];
    const Tree* inner = &root.ruleChildren()[1];
    const Tree* leaf2 = &inner->ruleChildren()[0];
    struct Want {
        const Tree* node;
        int32_t depth, rules, tokens, simples;
    };
    const Want want[] = {
        {leaf1, 2, 0, 1, 0},
        {leaf2, 3, 0, 0, 1},
        {inner, 3, 1, 0, 1},
        {&root, 3, 2, 1, 1},
    };
    const auto stats = parseTreeStats(root);
    ASSERT_EQ(stats.size(), std::size(want));
    for (std::size_t i = 0; i < stats.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stats[i].statNode, want[i].node);
        EXPECT_EQ(stats[i].statDepth, want[i].depth);
        EXPECT_EQ(stats[i].statRuleNodes, want[i].rules);
        EXPECT_EQ(stats[i].statTokenLeaves, want[i].tokens);
        EXPECT_EQ(stats[i].statSimpleLeaves, want[i].simples);
    }
}

TEST(TreeStats, EmptyRuleCountsItselfOnly) {
    const Tree root = rule(Rule::RStart, list(rule(Rule::RA, {}, 0)), 1);
    const auto stats = parseTreeStats(root);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].statRuleNodes, 1);
    EXPECT_EQ(stats[0].statTokenLeaves + stats[0].statSimpleLeaves, 0);
    EXPECT_EQ(stats[1].statRuleNodes, 2);
}

Tree& bottomOf(Tree& tree) {
    Tree* node = &tree;
    while (node->isRuleNode()) {
        node = &std::get<NRule<Tok, Rule>>(node->node).ruleChildren.back();
    }
    return *node;
}

// A chain far deeper than any parse may build: copying, comparing and
// destroying it must not take one stack frame per level.
TEST(ParseTreeRecord, VeryDeepTreesCopyCompareAndDestroyWithoutExhaustingTheStack) {
    const int32_t depth = 300'000;
    Tree tree = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
    for (int32_t i = 1; i <= depth; ++i) {
        std::vector<Tree> children;
        if (i % 2 == 0) {
            children.push_back(leaf(full({}, Tok::TB, U"b", 1, 1, i), i));
        }
        children.push_back(std::move(tree));
        tree = rule(Rule::RA, std::move(children), i);
    }
    EXPECT_EQ(tree.nodeNumber(), depth);
    EXPECT_EQ(bottomOf(tree).tokToken().tokImage, U"a");

    Tree copy = tree;
    EXPECT_TRUE(copy == tree);
    std::get<NToken<Tok, Rule>>(bottomOf(copy).node).tokToken.tokIndex = -1;
    EXPECT_TRUE(copy != tree);
    EXPECT_EQ(bottomOf(tree).tokToken().tokIndex, 0);

    Tree assigned = leaf(full({}, Tok::TC, U"c", 1, 1, 0), 0);
    assigned = copy;
    EXPECT_TRUE(assigned == copy);
    assigned = tree;
    EXPECT_TRUE(assigned == tree);
}

} // namespace
} // namespace tarnwick::parsing::base
