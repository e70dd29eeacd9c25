/*
 * A ParseTree wraps a two-way variant: index 0 is a rule node and index 1 is a token leaf. The
 * accessors ruleType, ruleChildren and tokToken return the field of the alternative held, or call
 * a selector error function when the other one is held. The copy constructor starts from a
 * childless copy of the root made by shallowCopy, then fills each rule's child list from a stack
 * of source and target pairs. Copy assignment builds such a copy and moves it in. Equality checks
 * kind, rule type, node number and child count before it descends.
 */
#pragma once

// The parse-tree record: a rule node with its children in input order, or a
// leaf holding one consumed token; both carry the node's number. Copying,
// comparing and destroying walk the tree with an explicit work list rather
// than one stack frame per level, so trees of any depth are safe.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/DefinitionsTest.cpp.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/Selectors.hpp"
#include "Parsing/Base/Token.hpp"

namespace tarnwick::parsing::base {

template <class T, class R>
struct ParseTree;

template <class T, class R>
struct NRule {
    R ruleType;
    std::vector<ParseTree<T, R>> ruleChildren;
    int32_t nodeNumber;
};

template <class T, class R>
struct NToken {
    Token<T> tokToken;
    int32_t nodeNumber;
};

template <class T, class R>
struct ParseTree {
    std::variant<NRule<T, R>, NToken<T, R>> node;

    ParseTree(NRule<T, R> rule) : node(std::move(rule)) {}
    ParseTree(NToken<T, R> token) : node(std::move(token)) {}
    explicit ParseTree(std::variant<NRule<T, R>, NToken<T, R>> n) : node(std::move(n)) {}
    ParseTree(ParseTree&&) noexcept = default;
    ParseTree& operator=(ParseTree&&) noexcept = default;

    ParseTree(const ParseTree& other) : node(shallowCopy(other.node)) {
        std::vector<std::pair<const ParseTree*, ParseTree*>> work{{&other, this}};
        while (!work.empty()) {
            const auto [from, to] = work.back();
            work.pop_back();
            const auto* rule = std::get_if<NRule<T, R>>(&from->node);
            if (rule == nullptr || rule->ruleChildren.empty()) {
                continue;
            }
            std::vector<ParseTree>& copies = std::get<NRule<T, R>>(to->node).ruleChildren;
            // Reserving the full size first keeps the addresses taken from copies in the loop
            // below valid. Later steps only grow the child lists of other nodes, never this one,
            // so those addresses stay good.
            copies.reserve(rule->ruleChildren.size());
            for (const ParseTree& child : rule->ruleChildren) {
                copies.push_back(ParseTree(shallowCopy(child.node)));
            }
            for (std::size_t i = 0; i < copies.size(); ++i) {
                work.emplace_back(&rule->ruleChildren[i], &copies[i]);
            }
        }
    }

    ParseTree& operator=(const ParseTree& other) {
        if (this != &other) {
            *this = ParseTree(other);
        }
        return *this;
    }

    ~ParseTree() {
        auto* rule = std::get_if<NRule<T, R>>(&node);
        if (rule == nullptr || rule->ruleChildren.empty()) {
            return;
        }
        std::vector<ParseTree> pending = std::move(rule->ruleChildren);
        rule->ruleChildren.clear();
        while (!pending.empty()) {
            // Each popped node has its children moved onto pending and its own list cleared. When
            // `last` goes out of scope, its destructor then finds no children and returns at once,
            // so freeing never nests more than one level.
            ParseTree last = std::move(pending.back());
            pending.pop_back();
            if (auto* inner = std::get_if<NRule<T, R>>(&last.node)) {
                for (ParseTree& child : inner->ruleChildren) {
                    pending.push_back(std::move(child));
                }
                inner->ruleChildren.clear();
            }
        }
    }

    bool isRuleNode() const { return node.index() == 0; }
    bool isTokenNode() const { return node.index() == 1; }

    R ruleType() const {
        if (const auto* rule = std::get_if<NRule<T, R>>(&node)) {
            return rule->ruleType;
        }
        ruleTypeSelectorError();
    }

    const std::vector<ParseTree>& ruleChildren() const {
        if (const auto* rule = std::get_if<NRule<T, R>>(&node)) {
            return rule->ruleChildren;
        }
        ruleChildrenSelectorError();
    }

    const Token<T>& tokToken() const {
        if (const auto* token = std::get_if<NToken<T, R>>(&node)) {
            return token->tokToken;
        }
        tokTokenSelectorError();
    }

    int32_t nodeNumber() const {
        // The lambda serves both alternatives because NRule and NToken each have a field named
        // nodeNumber.
        return std::visit([](const auto& n) { return n.nodeNumber; }, node);
    }

private:
    // A rule node without its children, or a whole token leaf.
    static std::variant<NRule<T, R>, NToken<T, R>> shallowCopy(const std::variant<NRule<T, R>, NToken<T, R>>& n) {
        if (const auto* rule = std::get_if<NRule<T, R>>(&n)) {
            // Only the rule's type and number are kept here; the copy constructor fills in the
            // children afterwards.
            return NRule<T, R>{rule->ruleType, {}, rule->nodeNumber};
        }
        return std::get<NToken<T, R>>(n);
    }
};

// Not called by the run nor by any test: ParseTree's == below compares rule nodes itself.
template <class T, class R>
bool operator==(const NRule<T, R>& a, const NRule<T, R>& b) {
    return a.ruleType == b.ruleType && a.ruleChildren == b.ruleChildren && a.nodeNumber == b.nodeNumber;
}

template <class T, class R>
bool operator==(const NToken<T, R>& a, const NToken<T, R>& b) {
    return a.tokToken == b.tokToken && a.nodeNumber == b.nodeNumber;
}

template <class T, class R>
bool operator==(const ParseTree<T, R>& a, const ParseTree<T, R>& b) {
    std::vector<std::pair<const ParseTree<T, R>*, const ParseTree<T, R>*>> work{{&a, &b}};
    while (!work.empty()) {
        const auto [x, y] = work.back();
        work.pop_back();
        // A leaf never equals a rule node, whatever their numbers.
        if (x->node.index() != y->node.index()) {
            return false;
        }
        if (const auto* tx = std::get_if<NToken<T, R>>(&x->node)) {
            if (!(*tx == std::get<NToken<T, R>>(y->node))) {
                return false;
            }
            continue;
        }
        const NRule<T, R>& rx = std::get<NRule<T, R>>(x->node);
        const NRule<T, R>& ry = std::get<NRule<T, R>>(y->node);
        if (!(rx.ruleType == ry.ruleType) || rx.nodeNumber != ry.nodeNumber ||
            rx.ruleChildren.size() != ry.ruleChildren.size()) {
            return false;
        }
        // The children are pushed last-first, so the first child is popped next. The walk
        // therefore compares in left-to-right pre-order and returns false at the first difference
        // it meets. For example, with children a and b, the pair for b is pushed, then a, and a is
        // checked before b.
        for (std::size_t i = rx.ruleChildren.size(); i-- > 0;) {
            work.emplace_back(&rx.ruleChildren[i], &ry.ruleChildren[i]);
        }
    }
    return true;
}

template <class T, class R>
bool operator!=(const ParseTree<T, R>& a, const ParseTree<T, R>& b) {
    return !(a == b);
}

} // namespace tarnwick::parsing::base
