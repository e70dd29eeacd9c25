#pragma once

// Tokens and parse trees: the records that the tokenizer, the grammar
// interpreter and both text languages pass around, their accessors, a few
// walks over a tree, the line/column arithmetic of token positions, a fold
// over trees with early exit, and the debug printers of tokens and trees.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/ShowList.hpp"

namespace tarnwick::parsing::base {

using Text = std::u32string;
using TextView = std::u32string_view;

// Misapplied accessors: one fixed message each, the same at every call site.
[[noreturn]] void tokPrefixSelectorError();
[[noreturn]] void ruleTypeSelectorError();
[[noreturn]] void ruleChildrenSelectorError();
[[noreturn]] void tokTokenSelectorError();
// `tokens` on a leaf that holds a SimpleToken.
[[noreturn]] void tokensNoMatchError();

// A token in one of two variants: with `prefix` set it is a Token carrying the
// skipped tokens before it; without, it is a SimpleToken.
template <class T>
struct Token {
    std::optional<std::vector<Token>> prefix;
    T tokType;
    Text tokImage;
    int32_t tokLine;
    int32_t tokColumn;
    int32_t tokIndex;

    bool isSimpleToken() const { return !prefix.has_value(); }

    const std::vector<Token>& tokPrefix() const {
        if (!prefix) {
            tokPrefixSelectorError();
        }
        return *prefix;
    }
};

template <class T>
Token<T> makeToken(std::vector<Token<T>> prefix, T type, Text image, int32_t line, int32_t column, int32_t index) {
    return Token<T>{std::move(prefix), type, std::move(image), line, column, index};
}

template <class T>
Token<T> makeSimpleToken(T type, Text image, int32_t line, int32_t column, int32_t index) {
    return Token<T>{std::nullopt, type, std::move(image), line, column, index};
}

// Every field takes part, the variant included: a Token with an empty prefix
// never equals a SimpleToken.
template <class T>
bool operator==(const Token<T>& a, const Token<T>& b) {
    return a.prefix == b.prefix && a.tokType == b.tokType && a.tokImage == b.tokImage && a.tokLine == b.tokLine &&
           a.tokColumn == b.tokColumn && a.tokIndex == b.tokIndex;
}

template <class T>
bool operator!=(const Token<T>& a, const Token<T>& b) {
    return !(a == b);
}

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

    // Copying, comparing and destroying walk the tree with an explicit work
    // list rather than one stack frame per level, so that a tree of deeply
    // nested rules cannot overflow the stack.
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
        return std::visit([](const auto& n) { return n.nodeNumber; }, node);
    }

private:
    // A rule node without its children, or a whole token leaf.
    static std::variant<NRule<T, R>, NToken<T, R>> shallowCopy(const std::variant<NRule<T, R>, NToken<T, R>>& n) {
        if (const auto* rule = std::get_if<NRule<T, R>>(&n)) {
            return NRule<T, R>{rule->ruleType, {}, rule->nodeNumber};
        }
        return std::get<NToken<T, R>>(n);
    }
};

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

namespace detail {

template <class T, class R>
void appendTokens(std::vector<Token<T>>& out, bool withPrefix, const ParseTree<T, R>& tree) {
    if (const auto* rule = std::get_if<NRule<T, R>>(&tree.node)) {
        for (const ParseTree<T, R>& child : rule->ruleChildren) {
            appendTokens(out, withPrefix, child);
        }
        return;
    }
    const Token<T>& token = std::get<NToken<T, R>>(tree.node).tokToken;
    if (token.isSimpleToken()) {
        tokensNoMatchError();
    }
    if (withPrefix) {
        out.insert(out.end(), token.prefix->begin(), token.prefix->end());
    }
    out.push_back(token);
}

template <class T, class R>
void appendRuleNodes(std::vector<const ParseTree<T, R>*>& out, const ParseTree<T, R>& tree, bool withTokens) {
    if (const auto* rule = std::get_if<NRule<T, R>>(&tree.node)) {
        for (const ParseTree<T, R>& child : rule->ruleChildren) {
            appendRuleNodes(out, child, withTokens);
        }
        out.push_back(&tree);
    } else if (withTokens) {
        out.push_back(&tree);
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
    if (const auto* rule = std::get_if<NRule<T, R>>(&tree.node)) {
        for (const ParseTree<T, R>& child : rule->ruleChildren) {
            appendParseTreeText(out, child);
        }
    } else {
        appendTokenSourceText(out, true, std::get<NToken<T, R>>(tree.node).tokToken);
    }
}

} // namespace detail

// The tokens of the tree in input order; with withPrefix, each preceded by the
// skipped tokens of its prefix.
template <class T, class R>
std::vector<Token<T>> tokens(bool withPrefix, const ParseTree<T, R>& tree) {
    std::vector<Token<T>> out;
    detail::appendTokens(out, withPrefix, tree);
    return out;
}

// Nodes are handed out by address: copying every subtree would cost the square
// of the depth. The addresses are valid as long as the tree is.
template <class T, class R>
std::vector<const ParseTree<T, R>*> ruleNodes(const ParseTree<T, R>& tree) {
    std::vector<const ParseTree<T, R>*> out;
    detail::appendRuleNodes(out, tree, false);
    return out;
}

template <class T, class R>
std::vector<const ParseTree<T, R>*> allNodes(const ParseTree<T, R>& tree) {
    std::vector<const ParseTree<T, R>*> out;
    detail::appendRuleNodes(out, tree, true);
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
    int32_t statDepth;         // depth of the deepest leaf below (the root is at depth 1)
    int32_t statRuleNodes;     // rule nodes in the subtree, the node itself included
    int32_t statTokenLeaves;   // leaves holding a Token
    int32_t statSimpleLeaves;  // leaves holding a SimpleToken
};

namespace detail {

template <class T, class R>
ParseTreeStat<T, R> appendParseTreeStats(std::vector<ParseTreeStat<T, R>>& out, const ParseTree<T, R>& tree,
                                         int32_t depth) {
    ParseTreeStat<T, R> stat{&tree, depth, 0, 0, 0};
    if (const auto* rule = std::get_if<NRule<T, R>>(&tree.node)) {
        // A rule without children has no leaf below it; it counts as its own
        // deepest node.
        stat.statRuleNodes = 1;
        bool first = true;
        for (const ParseTree<T, R>& child : rule->ruleChildren) {
            const ParseTreeStat<T, R> c = appendParseTreeStats(out, child, depth + 1);
            stat.statDepth = first ? c.statDepth : std::max(stat.statDepth, c.statDepth);
            first = false;
            stat.statRuleNodes += c.statRuleNodes;
            stat.statTokenLeaves += c.statTokenLeaves;
            stat.statSimpleLeaves += c.statSimpleLeaves;
        }
    } else if (std::get<NToken<T, R>>(tree.node).tokToken.isSimpleToken()) {
        stat.statSimpleLeaves = 1;
    } else {
        stat.statTokenLeaves = 1;
    }
    out.push_back(stat);
    return stat;
}

} // namespace detail

// One record per node, in the order of allNodes.
template <class T, class R>
std::vector<ParseTreeStat<T, R>> parseTreeStats(const ParseTree<T, R>& tree) {
    std::vector<ParseTreeStat<T, R>> out;
    detail::appendParseTreeStats(out, tree, 1);
    return out;
}

struct LineColumn {
    int32_t line;
    int32_t column;
    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

// Only a line feed starts a new line; a carriage return does not move and
// every other code point, a tab included, is one column.
LineColumn advanceLineColumn(int32_t line, int32_t column, TextView text);

// ---------------------------------------------------------------------------
// Fold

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

// foldParseTree2 applied to a token leaf.
[[noreturn]] void foldParseTree2NoMatchError();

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

// ---------------------------------------------------------------------------
// Printers
//
// A token prints as its bracketed prefix (only when it has one), its type,
// "<" image ">@" line ":" column "#" index: [TSpace< >@2:6#8]TA<a>@2:7#9.
// A tree prints on one line: a leaf as number "#" token, a rule as number
// "#" rule type and its children in brackets: 2#RStart[0#TA<a>@1:1#0, ...].
// Images are written verbatim, line breaks included.

namespace detail {

void appendDecimal(Text& out, int32_t value);

template <class T>
void appendToken(Text& out, const std::function<Text(T)>& tokenTypeText, const Token<T>& token) {
    if (token.prefix && !token.prefix->empty()) {
        out += U'[';
        for (std::size_t i = 0; i < token.prefix->size(); ++i) {
            if (i > 0) {
                out += U", ";
            }
            appendToken(out, tokenTypeText, (*token.prefix)[i]);
        }
        out += U']';
    }
    out += tokenTypeText(token.tokType);
    out += U'<';
    out += token.tokImage;
    out += U">@";
    appendDecimal(out, token.tokLine);
    out += U':';
    appendDecimal(out, token.tokColumn);
    out += U'#';
    appendDecimal(out, token.tokIndex);
}

inline Renderer showsText(Text text) {
    return [text = std::move(text)](Text& out) { out += text; };
}

} // namespace detail

// The text is made when the renderer is made, so the renderer does not
// depend on the token living on.
template <class T>
Renderer showToken(std::type_identity_t<std::function<Text(T)>> tokenTypeText, const Token<T>& token) {
    Text text;
    detail::appendToken(text, tokenTypeText, token);
    return detail::showsText(std::move(text));
}

// Walks the tree with an explicit work list: trees nest as deep as the
// grammar interpreter allows, too deep for one stack frame per level.
template <class T, class R>
Renderer showParseTree(std::type_identity_t<std::function<Text(T)>> tokenTypeText,
                       std::type_identity_t<std::function<Text(R)>> ruleTypeText, const ParseTree<T, R>& tree) {
    // A node to print, or (node == nullptr) a fixed text.
    struct Item {
        const ParseTree<T, R>* node;
        const char32_t* literal;
    };
    Text text;
    std::vector<Item> work{Item{&tree, nullptr}};
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        if (item.node == nullptr) {
            text += item.literal;
            continue;
        }
        detail::appendDecimal(text, item.node->nodeNumber());
        text += U'#';
        if (const auto* leaf = std::get_if<NToken<T, R>>(&item.node->node)) {
            detail::appendToken(text, tokenTypeText, leaf->tokToken);
            continue;
        }
        const NRule<T, R>& rule = std::get<NRule<T, R>>(item.node->node);
        text += ruleTypeText(rule.ruleType);
        text += U'[';
        work.push_back(Item{nullptr, U"]"});
        for (std::size_t i = rule.ruleChildren.size(); i-- > 0;) {
            work.push_back(Item{&rule.ruleChildren[i], nullptr});
            if (i > 0) {
                work.push_back(Item{nullptr, U", "});
            }
        }
    }
    return detail::showsText(std::move(text));
}

} // namespace tarnwick::parsing::base
