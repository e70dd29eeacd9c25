#pragma once

// Walks over a parse tree: its tokens, its nodes children before parents,
// the input text it covers and per-node statistics. Each walk keeps its own
// work list, so a tree of any depth is walked without deep recursion.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/DefinitionsTest.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Parsing/Base/ParseTree.hpp"

namespace tarnwick::parsing::base {

namespace detail {

// Visits the nodes of a tree in post order (children before their parent),
// calling leaf(node) for a token leaf and leave(node) for a rule node once its
// children are done; enter(node) is called on a rule node before them.
template <class T, class R, class Enter, class Leaf, class Leave>
void walkPostOrder(const ParseTree<T, R>& tree, Enter&& enter, Leaf&& leaf, Leave&& leave) {
    struct Frame {
        const ParseTree<T, R>* node;
        std::size_t next;
    };
    if (!tree.isRuleNode()) {
        leaf(tree);
        return;
    }
    enter(tree);
    std::vector<Frame> work{Frame{&tree, 0}};
    while (!work.empty()) {
        Frame& frame = work.back();
        const auto& children = std::get<NRule<T, R>>(frame.node->node).ruleChildren;
        if (frame.next == children.size()) {
            const ParseTree<T, R>* done = frame.node;
            work.pop_back();
            leave(*done);
            continue;
        }
        const ParseTree<T, R>& child = children[frame.next++];
        if (child.isRuleNode()) {
            enter(child);
            work.push_back(Frame{&child, 0});
        } else {
            leaf(child);
        }
    }
}

template <class T>
void appendTokenSourceText(Text& out, bool withPrefix, const Token<T>& token) {
    if (withPrefix) {
        for (const Token<T>& skipped : token.tokPrefix()) {
            out += skipped.tokImage;
        }
    }
    out += token.tokImage;
}

template <class T, class R>
void appendParseTreeText(Text& out, const ParseTree<T, R>& tree) {
    walkPostOrder(
        tree, [](const ParseTree<T, R>&) {},
        [&out](const ParseTree<T, R>& leaf) { appendTokenSourceText(out, true, leaf.tokToken()); },
        [](const ParseTree<T, R>&) {});
}

} // namespace detail

// The tokens of the tree in input order; with withPrefix, each preceded by the
// skipped tokens of its prefix. A SimpleToken leaf is an error either way.
template <class T, class R>
std::vector<Token<T>> tokens(bool withPrefix, const ParseTree<T, R>& tree) {
    std::vector<Token<T>> out;
    detail::walkPostOrder(
        tree, [](const ParseTree<T, R>&) {},
        [&](const ParseTree<T, R>& leaf) {
            const Token<T>& token = leaf.tokToken();
            if (token.isSimpleToken()) {
                tokensNoMatchError();
            }
            if (withPrefix) {
                out.insert(out.end(), token.prefix->begin(), token.prefix->end());
            }
            out.push_back(token);
        },
        [](const ParseTree<T, R>&) {});
    return out;
}

// Nodes are handed out by address: copying every subtree would cost the square
// of the depth. The addresses are valid as long as the tree is.
template <class T, class R>
std::vector<const ParseTree<T, R>*> ruleNodes(const ParseTree<T, R>& tree) {
    std::vector<const ParseTree<T, R>*> out;
    detail::walkPostOrder(
        tree, [](const ParseTree<T, R>&) {}, [](const ParseTree<T, R>&) {},
        [&out](const ParseTree<T, R>& rule) { out.push_back(&rule); });
    return out;
}

template <class T, class R>
std::vector<const ParseTree<T, R>*> allNodes(const ParseTree<T, R>& tree) {
    std::vector<const ParseTree<T, R>*> out;
    const auto add = [&out](const ParseTree<T, R>& node) { out.push_back(&node); };
    detail::walkPostOrder(tree, [](const ParseTree<T, R>&) {}, add, add);
    return out;
}

template <class T>
Text tokenSourceText(bool withPrefix, const Token<T>& token, TextView rest) {
    Text out;
    detail::appendTokenSourceText(out, withPrefix, token);
    out += rest;
    return out;
}

// The input text that the tree covers, from its first token's prefix to the
// end of its last token.
template <class T, class R>
Text parseTreeText(const ParseTree<T, R>& tree) {
    Text out;
    detail::appendParseTreeText(out, tree);
    return out;
}

template <class T, class R>
Text parseTreesText(const std::vector<ParseTree<T, R>>& trees) {
    Text out;
    for (const ParseTree<T, R>& tree : trees) {
        detail::appendParseTreeText(out, tree);
    }
    return out;
}

template <class T, class R>
struct ParseTreeStat {
    const ParseTree<T, R>* statNode;
    int32_t statDepth;        // depth of the deepest leaf below (the root is at depth 1)
    int32_t statRuleNodes;    // rule nodes in the subtree, the node itself included
    int32_t statTokenLeaves;  // leaves holding a Token
    int32_t statSimpleLeaves; // leaves holding a SimpleToken
};

// One record per node, in the order of allNodes. A rule without children has
// no leaf below it; it counts as its own deepest node.
template <class T, class R>
std::vector<ParseTreeStat<T, R>> parseTreeStats(const ParseTree<T, R>& tree) {
    using Stat = ParseTreeStat<T, R>;
    std::vector<Stat> out;
    // The totals of each open rule so far, with whether a child has been seen.
    struct Open {
        Stat stat;
        bool seenChild;
    };
    std::vector<Open> open;
    const auto addToParent = [&open](const Stat& child) {
        if (open.empty()) {
            return;
        }
        Open& parent = open.back();
        parent.stat.statDepth = parent.seenChild ? std::max(parent.stat.statDepth, child.statDepth) : child.statDepth;
        parent.seenChild = true;
        parent.stat.statRuleNodes += child.statRuleNodes;
        parent.stat.statTokenLeaves += child.statTokenLeaves;
        parent.stat.statSimpleLeaves += child.statSimpleLeaves;
    };
    detail::walkPostOrder(
        tree,
        [&open](const ParseTree<T, R>& rule) {
            const auto depth = static_cast<int32_t>(open.size()) + 1;
            open.push_back(Open{Stat{&rule, depth, 1, 0, 0}, false});
        },
        [&](const ParseTree<T, R>& leaf) {
            const auto depth = static_cast<int32_t>(open.size()) + 1;
            const bool simple = leaf.tokToken().isSimpleToken();
            const Stat stat{&leaf, depth, 0, simple ? 0 : 1, simple ? 1 : 0};
            out.push_back(stat);
            addToParent(stat);
        },
        [&](const ParseTree<T, R>&) {
            const Stat stat = open.back().stat;
            open.pop_back();
            out.push_back(stat);
            addToParent(stat);
        });
    return out;
}

} // namespace tarnwick::parsing::base
