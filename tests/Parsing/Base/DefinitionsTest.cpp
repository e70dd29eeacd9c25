/*
 * Checks the parse-tree records, walks, fold and printers in the test language's Tok and Rule
 * types. Trees are built by hand with the leaf, rule and list helpers. A token leaf holds either a
 * SimpleToken (no prefix) or a full Token whose prefix carries the skipped blanks and comments
 * before it, and a rule node holds its children; each node carries a number. Selectors used on the
 * wrong variant raise fatal errors, and fatalText returns their message for comparison. Several
 * tests build chains tens of thousands of levels deep to show that copying, comparing, destroying,
 * folding and printing use no stack frame per level.
 */
#include "Parsing/Base/Definitions.hpp"

#include <gtest/gtest.h>

#include "Parsing/Base/TestLanguage.hpp"
#include "Support/SmallStack.hpp"

namespace tarnwick::parsing::base {
namespace {

using namespace testlang;

// Wraps a token as a leaf carrying the given node number.
Tree leaf(TToken token, int32_t number) {
    return NToken<Tok, Rule>{std::move(token), number};
}

// A rule node owns its children; the vector is moved in.
Tree rule(Rule type, std::vector<Tree> children, int32_t number) {
    return NRule<Tok, Rule>{type, std::move(children), number};
}

// Builds child vectors by moving each tree in. A braced list would copy them, because
// initializer_list elements are const.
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

// Only the prefix selector fails on a SimpleToken; its line and the other shared fields still read
// normally.
TEST(TokenRecord, PrefixSelectorFailsOnSimpleToken) {
    const TToken token = simple(Tok::TA, U"a", 4, 2, 7);
    EXPECT_EQ(fatalText([&] { (void)token.tokPrefix(); }), "No match in record selector tokPrefix");
    EXPECT_EQ(token.tokLine, 4);
    EXPECT_TRUE(token.isSimpleToken());

    const TToken withPrefix = full({token}, Tok::TB, U"b", 4, 3, 8);
    EXPECT_FALSE(withPrefix.isSimpleToken());
    EXPECT_EQ(withPrefix.tokPrefix(), std::vector<TToken>{token});
}

// The cases differ from base in exactly one field, or only in the variant, so each field is shown
// to take part in ==. The != operator must agree in every case.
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

// nodeNumber works on both variants; every other selector fails on the variant it does not belong
// to.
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

// Equality compares whole subtrees: an inner leaf's node number, its token image and the parent's
// rule type each break it.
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

// With true, the prefix tokens come first and in order, then the token itself. With false, the
// prefix is left out. A rule with no children yields nothing.
TEST(TreeWalks, TokensWithAndWithoutPrefix) {
    const TToken a = simple(Tok::TSpace, U" ", 1, 1, 0);
    const TToken b = simple(Tok::TComment, U"#c\n", 1, 2, 1);
    const TToken t = full({a, b}, Tok::TX, U"x", 2, 1, 2);
    const Tree tree = rule(Rule::RStart, list(leaf(t, 0)), 1);

    EXPECT_EQ(tokens(true, tree), (std::vector<TToken>{a, b, t}));
    EXPECT_EQ(tokens(false, tree), std::vector<TToken>{t});
    EXPECT_TRUE(tokens(true, rule(Rule::RStart, {}, 0)).empty());
}

// Both flags fail on a SimpleToken leaf with the same message, so even the prefix-free walk needs
// full tokens.
TEST(TreeWalks, TokensFailOnSimpleTokenLeafEitherWay) {
    const Tree tree = rule(Rule::RStart, list(leaf(simple(Tok::TA, U"a", 1, 1, 0), 0)), 1);
    const std::string want = "Parsing/Base/Definitions, lines 85 to 86: Non-exhaustive patterns in function tokens";
    EXPECT_EQ(fatalText([&] { tokens(true, tree); }), want);
    EXPECT_EQ(fatalText([&] { tokens(false, tree); }), want);
}

// Both walks are post-order, children before parents. ruleNodes keeps only rule nodes, so a lone
// leaf yields none.
TEST(TreeWalks, RuleNodesAndAllNodesPutChildrenBeforeParents) {
    // r1 [t1, r2 [t2]]
    const Tree r1 = rule(Rule::RStart,
                         list(leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0),
                              rule(Rule::RA, list(leaf(full({}, Tok::TB, U"b", 1, 2, 1), 1)), 2)),
                         3);
    // The expected pointers are taken into r1 itself, because the walks return node addresses
    // rather than copies.
    const Tree* t1 = &r1.ruleChildren()[0];
    const Tree* r2 = &r1.ruleChildren()[1];
    const Tree* t2 = &r2->ruleChildren()[0];

    EXPECT_EQ(ruleNodes(r1), (std::vector<const Tree*>{r2, &r1}));
    EXPECT_EQ(allNodes(r1), (std::vector<const Tree*>{t1, t2, r2, &r1}));
    EXPECT_EQ(allNodes(*t1), std::vector<const Tree*>{t1});
    EXPECT_TRUE(ruleNodes(*t1).empty());
}

// With false, the prefix is never read, so a SimpleToken works. With true, a SimpleToken fails.
// Worked case: prefix " " and "#c", image "a", rest "!" gives " #ca!".
TEST(TreeText, TokenSourceTextPutsPrefixAndImageBeforeTheRest) {
    const TToken x = simple(Tok::TX, U"x", 1, 1, 0);
    EXPECT_EQ(tokenSourceText(false, x, U"yz"), U"xyz");
    EXPECT_EQ(fatalText([&] { tokenSourceText(true, x, U"yz"); }), "No match in record selector tokPrefix");

    const TToken withPrefix = full({simple(Tok::TSpace, U" ", 1, 1, 0), simple(Tok::TComment, U"#c", 1, 2, 1)},
                                   Tok::TA, U"a", 1, 4, 2);
    EXPECT_EQ(tokenSourceText(true, withPrefix, U"!"), U" #ca!");
    EXPECT_EQ(tokenSourceText(false, withPrefix, U""), U"a");
}

// The blanks, tab and comments survive the round trip because they sit in token prefixes. The
// trailing "  # tail\n" can only be written back through the end token's prefix.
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
    // Child 2 is the RA subtree. Its text starts at "b" with no blank, since "b" follows "("
    // directly and so has an empty prefix.
    EXPECT_EQ(toUtf8(parseTreeText(tree.ruleChildren()[2])), "b\tc");
    EXPECT_EQ(parseTreesText(std::vector<Tree>{}), U"");
}

// Rebuilding text reads every prefix, so one SimpleToken leaf fails the whole tree, whether it is
// reached from the root or from the child list.
TEST(TreeText, SimpleTokenLeafHasNoPrefixToWrite) {
    const Tree tree = rule(Rule::RStart, list(leaf(simple(Tok::TA, U"a", 1, 1, 0), 0)), 1);
    EXPECT_EQ(fatalText([&] { parseTreeText(tree); }), "No match in record selector tokPrefix");
    EXPECT_EQ(fatalText([&] { parseTreesText(tree.ruleChildren()); }), "No match in record selector tokPrefix");
}

// Stats come in post-order, one per node. statDepth is the level of the deepest leaf below the
// node, with the root at level 1, so leaf1 has depth 2 while inner and the root have depth 3. The
// counts include the node itself: the root sees 2 rules, 1 Token leaf and 1 SimpleToken leaf.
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

// The empty rule comes first in post-order, and it counts itself as a rule with no leaves.
TEST(TreeStats, EmptyRuleCountsItselfOnly) {
    const Tree root = rule(Rule::RStart, list(rule(Rule::RA, {}, 0)), 1);
    const auto stats = parseTreeStats(root);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].statRuleNodes, 1);
    EXPECT_EQ(stats[0].statTokenLeaves + stats[0].statSimpleLeaves, 0);
    EXPECT_EQ(stats[1].statRuleNodes, 2);
}

// Follows the last child down to the bottom leaf in a loop, so the 20,000-level chain costs no
// stack. Every rule on the way needs at least one child.
Tree& bottomOf(Tree& tree) {
    Tree* node = &tree;
    while (node->isRuleNode()) {
        node = &std::get<NRule<Tok, Rule>>(node->node).ruleChildren.back();
    }
    return *node;
}

// A chain deep enough that one stack frame per level would overflow a small
// stack: copying, comparing and destroying it must not take one.
TEST(ParseTreeRecord, VeryDeepTreesCopyCompareAndDestroyWithoutExhaustingTheStack) {
    const int32_t depth = 20'000;
    testing::runOnSmallStack(256 * 1024, [&] {
        Tree tree = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
        for (int32_t i = 1; i <= depth; ++i) {
            std::vector<Tree> children;
            // Even levels put an extra leaf before the chain, so child vectors vary in size while
            // the chain stays the last child, which bottomOf follows. Level 2, for example, holds
            // [TB#2, level 1].
            if (i % 2 == 0) {
                children.push_back(leaf(full({}, Tok::TB, U"b", 1, 1, i), i));
            }
            children.push_back(std::move(tree));
            tree = rule(Rule::RA, std::move(children), i);
        }
        EXPECT_EQ(tree.nodeNumber(), depth);
        EXPECT_EQ(bottomOf(tree).tokToken().tokImage, U"a");

        // The copy must be deep. Changing its bottom leaf's index to -1 makes it unequal, and the
        // original's bottom leaf still holds 0.
        Tree copy = tree;
        EXPECT_TRUE(copy == tree);
        std::get<NToken<Tok, Rule>>(bottomOf(copy).node).tokToken.tokIndex = -1;
        EXPECT_TRUE(copy != tree);
        EXPECT_EQ(bottomOf(tree).tokToken().tokIndex, 0);

        // Assigning over a tree of another shape, and then over that result again, must also avoid
        // deep recursion when the old value is freed.
        Tree assigned = leaf(full({}, Tok::TC, U"c", 1, 1, 0), 0);
        assigned = copy;
        EXPECT_TRUE(assigned == copy);
        assigned = tree;
        EXPECT_TRUE(assigned == tree);
    });
}

// ---------------------------------------------------------------------------
// Fold

// RStart#9 [TA#0, RA#3 [TB#1, TC#2], TD#4, RB#6 [RC#5 []]]
Tree foldFixture() {
    return rule(Rule::RStart,
                {leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0),
                 rule(Rule::RA,
                      list(leaf(full({}, Tok::TB, U"b", 1, 2, 1), 1), leaf(full({}, Tok::TC, U"c", 1, 3, 2), 2)), 3),
                 leaf(full({}, Tok::TD, U"d", 1, 4, 3), 4), rule(Rule::RB, list(rule(Rule::RC, {}, 5)), 6)},
                9);
}

// An override of the visitor's answer for the child with this node number. Children without an
// entry are descended and proceed.
struct Steer {
    int32_t child; // node number of the child the answer is for
    bool descend;
    bool proceed;
};

// Appends one event and the blank after it; a visit also names the index.
std::string appendEvent(std::string trace, char kind, int32_t number, int32_t index = -1) {
    trace += kind;
    trace += std::to_string(number);
    // Enter and leave events keep the default index of -1, so they carry no "@".
    if (index >= 0) {
        trace += '@';
        trace += std::to_string(index);
    }
    trace += ' ';
    return trace;
}

// Folds with a trace as the accumulator: every callback appends what it saw
// ("E9" entering rule 9, "V3@1" visiting node 3 as child 1, "L9" leaving rule
// 9), so the trace shows both the calls and how the accumulator flowed.
std::string foldTrace(const Tree& tree, std::vector<Steer> steers) {
    auto visitChild = [&](const Tree& parent, const Tree& child, int32_t index, std::string acc) {
        // The child must be a reference into the parent's own child vector at that index, not a
        // copy.
        EXPECT_EQ(&parent.ruleChildren()[static_cast<std::size_t>(index)], &child);
        ChildStep<std::string> step{true, true, std::move(acc)};
        // The loop does not stop at a match, so a later steer for the same child wins.
        for (const Steer& s : steers) {
            if (s.child == child.nodeNumber()) {
                step.descend = s.descend;
                step.proceed = s.proceed;
            }
        }
        // The visit is recorded whatever the steer says, so a child that stops the walk still
        // shows a V event.
        step.accumulator = appendEvent(std::move(step.accumulator), 'V', child.nodeNumber(), index);
        return step;
    };
    auto enterRule = [](const Tree& node, std::string acc) {
        return appendEvent(std::move(acc), 'E', node.nodeNumber());
    };
    auto leaveRule = [](const Tree& node, std::string acc) {
        return appendEvent(std::move(acc), 'L', node.nodeNumber());
    };
    // foldParseTree2 starts from the given accumulator and enters a rule root first, so the trace
    // always ends in a blank to remove.
    std::string trace = foldParseTree2(visitChild, enterRule, leaveRule, tree, std::string());
    trace.pop_back(); // the blank after the last event
    return trace;
}

TEST(FoldParseTree, ChildStepsSteerTheWalk) {
    const Tree tree = foldFixture();
    struct Case {
        const char* name;
        std::vector<Steer> steers;
        std::string want;
    };
    // Each visit comes before its child's E event, and a rule's L event comes after its last
    // child. proceed=false on child 3 still folds 3's subtree but visits neither 4 nor 6. Stopping
    // at 1 skips only 2, and the walk resumes at 4.
    const Case cases[] = {
        {"every child descended and proceeding; an empty rule is entered and left only", {},
         "E9 V0@0 V3@1 E3 V1@0 V2@1 L3 V4@2 V6@3 E6 V5@0 E5 L5 L6 L9"},
        {"descend is ignored on token children", {{0, false, true}, {1, false, true}, {4, false, true}},
         "E9 V0@0 V3@1 E3 V1@0 V2@1 L3 V4@2 V6@3 E6 V5@0 E5 L5 L6 L9"},
        {"stopping at child 0 visits no further child", {{0, true, false}}, "E9 V0@0 L9"},
        {"stopping at a descended rule child folds its subtree first", {{3, true, false}},
         "E9 V0@0 V3@1 E3 V1@0 V2@1 L3 L9"},
        {"stopping inside a subtree stops only that rule's children", {{1, true, false}},
         "E9 V0@0 V3@1 E3 V1@0 L3 V4@2 V6@3 E6 V5@0 E5 L5 L6 L9"},
        {"a rule child not descended is neither entered nor left", {{3, false, true}, {5, false, true}},
         "E9 V0@0 V3@1 V4@2 V6@3 E6 V5@0 L6 L9"},
        {"a rule child not descended and stopping", {{3, false, false}}, "E9 V0@0 V3@1 L9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foldTrace(tree, c.steers), c.want);
    }
    // A childless root is entered and left, with no visit.
    EXPECT_EQ(foldTrace(rule(Rule::RA, {}, 0), {}), "E0 L0");
}

TEST(FoldParseTree, AccumulatorsAreValuesOfTheCallersType) {
    // Counts the token leaves reachable through descended rules, starting
    // from the root test's value.
    const Tree tree = foldFixture();
    // foldParseTree takes its starting accumulator from the root test, here 100. foldParseTree2
    // takes it as an argument.
    auto startRoot = [](const Tree&) { return RootStep<int>{true, 100}; };
    auto visitChild = [](const Tree&, const Tree& child, int32_t, int acc) {
        // Child 3 is not descended, so its leaves 1 and 2 go uncounted. Node 6's subtree holds
        // only the empty RC. That leaves leaves 0 and 4: 100 + 2 = 102, and 0 + 2 = 2.
        return ChildStep<int>{child.nodeNumber() != 3, true, acc + (child.isTokenNode() ? 1 : 0)};
    };
    auto same = [](const Tree&, int acc) { return acc; };
    EXPECT_EQ(foldParseTree(startRoot, visitChild, same, same, tree), 102);
    EXPECT_EQ(foldParseTree2(visitChild, same, same, tree, 0), 2);
}

// A root test that declines returns its accumulator untouched, and it does so for a token root
// too, unlike the descending case below.
TEST(FoldParseTree, RootTestThatDoesNotDescendCallsNothingElse) {
    auto never = [](auto&&...) -> std::string {
        ADD_FAILURE() << "callback called";
        return "";
    };
    auto neverVisit = [](auto&&...) -> ChildStep<std::string> {
        ADD_FAILURE() << "visitor called";
        return {true, true, ""};
    };
    auto skipRoot = [](const Tree&) { return RootStep<std::string>{false, "kept"}; };
    EXPECT_EQ(foldParseTree(skipRoot, neverVisit, never, never, foldFixture()), "kept");
    EXPECT_EQ(foldParseTree(skipRoot, neverVisit, never, never, leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0)), "kept");
}

// Descending into a token root fails before any callback runs, and the message names
// foldParseTree2 even when the fold is entered through foldParseTree.
TEST(FoldParseTree, TokenRootIsAnError) {
    const std::string want = "Parsing/Base/Definitions: Non-exhaustive patterns in function foldParseTree2";
    const Tree token = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
    int calls = 0;
    auto visitChild = [&](const Tree&, const Tree&, int32_t, int acc) {
        ++calls;
        return ChildStep<int>{true, true, acc};
    };
    auto counted = [&](const Tree&, int acc) {
        ++calls;
        return acc;
    };
    EXPECT_EQ(fatalText([&] { foldParseTree2(visitChild, counted, counted, token, 0); }), want);
    auto descendRoot = [](const Tree&) { return RootStep<int>{true, 0}; };
    EXPECT_EQ(fatalText([&] { foldParseTree(descendRoot, visitChild, counted, counted, token); }), want);
    EXPECT_EQ(calls, 0);
}

// The fold walks with a work list, not one stack frame per level.
TEST(FoldParseTree, DeepTreeFoldsWithoutExhaustingTheStack) {
    // This test runs on the normal stack, with a depth five times that of the copy test.
    const int32_t depth = 100'000;
    Tree tree = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
    for (int32_t i = 1; i <= depth; ++i) {
        tree = rule(Rule::RA, list(std::move(tree)), i);
    }
    struct Depth {
        int32_t current;
        int32_t deepest;
    };
    // current rises on each enter and falls on each leave. Ending at 0 shows every enter was
    // matched by a leave, and deepest equals the 100,000 rule levels.
    auto visitChild = [](const Tree&, const Tree&, int32_t, Depth acc) { return ChildStep<Depth>{true, true, acc}; };
    auto enterRule = [](const Tree&, Depth acc) {
        ++acc.current;
        acc.deepest = std::max(acc.deepest, acc.current);
        return acc;
    };
    auto leaveRule = [](const Tree&, Depth acc) {
        --acc.current;
        return acc;
    };
    const Depth result = foldParseTree2(visitChild, enterRule, leaveRule, tree, Depth{0, 0});
    EXPECT_EQ(result.current, 0);
    EXPECT_EQ(result.deepest, depth);
}

// ---------------------------------------------------------------------------
// Printers

Text tokenName(Tok type) {
    // Printers take tag names from the Tok and Rule enumeration names, converted to Text.
    return fromUtf8(enumName(type));
}

Text ruleName(Rule type) {
    return fromUtf8(enumName(type));
}

std::string shown(const TToken& token) {
    return toUtf8(render(showToken(tokenName, token)));
}

// Lambdas pass as printers as well as functions do.
std::string shown(const Tree& tree) {
    // The printers receive lambdas here, where the token overload passes the function tokenName.
    return toUtf8(render(showParseTree([](Tok t) { return tokenName(t); }, [](Rule r) { return ruleName(r); }, tree)));
}

TEST(ShowToken, WritesPrefixTypeImageAndPosition) {
    const TToken blank = simple(Tok::TSpace, U" ", 2, 6, 8);
    struct Case {
        const char* name;
        TToken token;
        std::string want;
    };
    // Format: a bracketed prefix if it is non-empty, then type<image>@line:column#index, so
    // simple(TA, "abc", 2, 5, 7) prints as "TA<abc>@2:5#7". The smallest index is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit in int32_t.
    const Case cases[] = {
        {"simple token", simple(Tok::TA, U"abc", 2, 5, 7), "TA<abc>@2:5#7"},
        {"token with a prefix", full({blank}, Tok::TB, U"=", 2, 7, 9), "[TSpace< >@2:6#8]TB<=>@2:7#9"},
        {"empty prefix writes no brackets", full({}, Tok::TB, U"=", 2, 7, 9), "TB<=>@2:7#9"},
        {"prefix tokens are separated by comma and blank",
         full({simple(Tok::TComment, U"#c", 1, 1, 0), simple(Tok::TSpace, U"\n", 1, 3, 1)}, Tok::TX, U"x", 2, 1, 2),
         "[TComment<#c>@1:1#0, TSpace<\n>@1:3#1]TX<x>@2:1#2"},
        {"a prefix token's own prefix nests inside",
         full({full({blank}, Tok::TComment, U"#", 2, 7, 9)}, Tok::TA, U"a", 3, 1, 10),
         "[[TSpace< >@2:6#8]TComment<#>@2:7#9]TA<a>@3:1#10"},
        {"end of input has an empty image", full({}, Tok::TEOF, U"", 3, 1, 12), "TEOF<>@3:1#12"},
        {"image is written verbatim", simple(Tok::TSpace, U"\t\r\n<>\u00e9", 1, 1, 0), "TSpace<\t\r\n<>\u00e9>@1:1#0"},
        {"negative numbers keep their sign", simple(Tok::TA, U"a", -1, 0, -2147483647 - 1),
         "TA<a>@-1:0#-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.token), c.want);
    }
}

TEST(ShowToken, TokenListDumpGoesThroughTheBracketList) {
    // lex splits "a  b" so that the two blanks become b's prefix: b starts at column 4, and the
    // end token sits at column 5 with index 3.
    TokenStream<Tok> stream = lex("a  b");
    std::vector<Renderer> items;
    for (const TToken& token : stream.all()) {
        items.push_back(showToken(tokenName, token));
    }
    EXPECT_EQ(toUtf8(render(showsBracketList(items))), "[TA<a>@1:1#0, [TSpace<  >@1:2#1]TB<b>@1:4#2, TEOF<>@1:5#3]");
    // The renderer keeps its text after the token is gone.
    Renderer kept = [] {
        const TToken gone = simple(Tok::TC, U"c", 1, 1, 0);
        return showToken(tokenName, gone);
    }();
    EXPECT_EQ(toUtf8(render(kept)), "TC<c>@1:1#0");
}

TEST(ShowParseTree, WritesNumbersRulesAndChildrenInBrackets) {
    struct Case {
        const char* name;
        Tree tree;
        std::string want;
    };
    // A rule prints as number#Rule[children separated by ", "], and a leaf as number#token.
    const Case cases[] = {
        {"rule over two leaves",
         rule(Rule::RStart,
              list(leaf(full({}, Tok::TA, U"abc", 1, 1, 0), 0), leaf(full({}, Tok::TEOF, U"", 1, 4, 1), 1)), 2),
         "2#RStart[0#TA<abc>@1:1#0, 1#TEOF<>@1:4#1]"},
        {"rule without children", rule(Rule::RB, {}, 5), "5#RB[]"},
        {"leaf alone", leaf(simple(Tok::TD, U"d", 1, 1, 0), 7), "7#TD<d>@1:1#0"},
        {"nested rules",
         rule(Rule::RStart,
              list(rule(Rule::RA, list(rule(Rule::RB, {}, 0), leaf(full({}, Tok::TA, U"a", 1, 1, 0), 1)), 2),
                   rule(Rule::RC, list(leaf(full({}, Tok::TC, U"c", 1, 2, 1), 3)), 4)),
              5),
         "5#RStart[2#RA[0#RB[], 1#TA<a>@1:1#0], 4#RC[3#TC<c>@1:2#1]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.tree), c.want);
    }
}

TEST(ShowParseTree, LineBreaksInSkippedTokensSpanLines) {
    const Parser<Tok, Rule> parser = makeParser({{{XToken{Tok::TA, 1}}, {XTokenTerm{Tok::TEOF}}}});
    const Tree tree = parseTokens<Tok, Rule>(tokenize, parser, fromUtf8("# one\na\n"));
    // A line feed inside a prefix image is written as-is, so the printed tree spans lines. Leaf a
    // is 0, the end leaf is 1 and the root is 2.
    EXPECT_EQ(shown(tree), "2#RStart[0#[TComment<# one>@1:1#0, TSpace<\n>@1:6#1]TA<a>@2:1#2, "
                           "1#[TSpace<\n>@2:2#3]TEOF<>@3:1#4]");
}

// Deeper than the interpreter's nesting bound allows: printing takes no
// stack frame per level.
TEST(ShowParseTree, DeepTreePrintsWithoutExhaustingTheStack) {
    const int32_t depth = 100'000;
    Tree tree = leaf(full({}, Tok::TA, U"a", 1, 1, 0), 0);
    for (int32_t i = 1; i <= depth; ++i) {
        tree = rule(Rule::RA, list(std::move(tree)), i);
    }
    const std::string text = shown(tree);
    std::string want;
    // Expected text: the levels from depth down to 1 opening "i#RA[", then the leaf, then one "]"
    // per level.
    for (int32_t i = depth; i >= 1; --i) {
        want += std::to_string(i) + "#RA[";
    }
    want += "0#TA<a>@1:1#0" + std::string(static_cast<std::size_t>(depth), ']');
    EXPECT_EQ(text, want);
}

} // namespace
} // namespace tarnwick::parsing::base
