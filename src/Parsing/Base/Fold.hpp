#pragma once

// A depth-first fold over a parse tree with early exit.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/DefinitionsTest.cpp.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Parsing/Base/ParseTree.hpp"

namespace tarnwick::parsing::base {

// What the child visitor answers for one child: whether to fold a rule
// child's subtree (ignored for a token child), whether to go on to the next
// sibling, and the new accumulator.
template <class A>
struct ChildStep {
    bool descend;
    bool proceed;
    A accumulator;
};

// Whether to fold the tree at all, and the starting accumulator.
template <class A>
struct RootStep {
    bool descend;
    A accumulator;
};

// A depth-first fold over a rule node:
//   enterRule(rule, acc) -> acc, before its children;
//   visitChild(parent, child, index, acc) -> ChildStep, for each child in turn;
//   leaveRule(rule, acc) -> acc, after them; its result is the rule's result.
// A descended rule child is folded completely, from the step's accumulator,
// before its next sibling is visited. The work list keeps deep trees off the
// call stack; only one accumulator is ever live, so it is carried alone.
template <class T, class R, class A, class VisitChild, class EnterRule, class LeaveRule>
A foldParseTree2(VisitChild&& visitChild, EnterRule&& enterRule, LeaveRule&& leaveRule, const ParseTree<T, R>& tree,
                 A accumulator) {
    if (!tree.isRuleNode()) {
        foldParseTree2NoMatchError();
    }
    struct Frame {
        const ParseTree<T, R>* rule;
        std::size_t next;
        bool scanning;
    };
    A current = enterRule(tree, std::move(accumulator));
    std::vector<Frame> work{Frame{&tree, 0, true}};
    while (!work.empty()) {
        Frame& frame = work.back();
        const std::vector<ParseTree<T, R>>& children = std::get<NRule<T, R>>(frame.rule->node).ruleChildren;
        if (frame.scanning && frame.next < children.size()) {
            const std::size_t index = frame.next++;
            const ParseTree<T, R>& child = children[index];
            ChildStep<A> step = visitChild(*frame.rule, child, static_cast<int32_t>(index), std::move(current));
            frame.scanning = step.proceed;
            current = std::move(step.accumulator);
            if (step.descend && child.isRuleNode()) {
                current = enterRule(child, std::move(current));
                work.push_back(Frame{&child, 0, true});
            }
            continue;
        }
        current = leaveRule(*frame.rule, std::move(current));
        work.pop_back();
    }
    return current;
}

// As foldParseTree2, after startRoot(tree) decides whether to fold at all;
// when it does not, its accumulator is the result and nothing else is called.
template <class T, class R, class StartRoot, class VisitChild, class EnterRule, class LeaveRule>
auto foldParseTree(StartRoot&& startRoot, VisitChild&& visitChild, EnterRule&& enterRule, LeaveRule&& leaveRule,
                   const ParseTree<T, R>& tree) {
    auto root = startRoot(tree);
    if (!root.descend) {
        return std::move(root.accumulator);
    }
    return foldParseTree2(visitChild, enterRule, leaveRule, tree, std::move(root.accumulator));
}

} // namespace tarnwick::parsing::base
