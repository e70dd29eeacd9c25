#pragma once

// The result of parsing a language's text: the text, its token table and the
// arena of tree nodes, kept together, with light views for reading the tree.
// A TreeView offers the accessors of a ParseTree record (isRuleNode,
// ruleType, ruleChildren, tokToken, nodeNumber) with the same failures; a
// TokenView offers the fields that readers use, with positions and prefixes
// found on demand. `record()` turns either into the plain records.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Parsing/Base/GrammarInterpreter.hpp"
#include "Parsing/Base/ParseDriver.hpp"
#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/TokenTable.hpp"
#include "Parsing/Base/TreeArena.hpp"

namespace tarnwick::parsing::base {

template <class T, class R>
struct ParsedText {
    ParsedText(Text owned, const Lexicon<T>& lexicon, std::shared_ptr<const detail::GrammarTables<T, R>> grammar)
        : text(std::move(owned)), tokens(text, lexicon, false), tables(std::move(grammar)) {}
    ParsedText(TextView borrowed, const Lexicon<T>& lexicon,
               std::shared_ptr<const detail::GrammarTables<T, R>> grammar)
        : tokens(borrowed, lexicon, false), tables(std::move(grammar)) {}

    Text text; // empty when the text is borrowed from the caller
    TokenTable<T> tokens;
    TreeArena arena;
    std::shared_ptr<const detail::GrammarTables<T, R>> tables;
};

// A delivered token of a parsed text.
template <class T>
class TokenView {
public:
    TokenView(const TokenTable<T>& table, std::size_t pos)
        : tokType(table.type(pos)), tokImage(table.image(table.rawOf(pos))), tokIndex(table.index(pos)),
          table_(&table), pos_(pos) {}

    T tokType;
    TextView tokImage;
    int32_t tokIndex;

    bool isSimpleToken() const { return false; }
    int32_t tokLine() const { return table_->position(table_->rawOf(pos_)).line; }
    int32_t tokColumn() const { return table_->position(table_->rawOf(pos_)).column; }
    std::vector<Token<T>> tokPrefix() const { return table_->record(pos_).tokPrefix(); }
    Token<T> record() const { return table_->record(pos_); }

private:
    const TokenTable<T>* table_;
    std::size_t pos_;
};

template <class T, class R>
class ChildNodes;

template <class T, class R>
class TreeView {
public:
    TreeView(const ParsedText<T, R>& parsed, std::size_t at, std::size_t depth)
        : parsed_(&parsed), at_(at), depth_(depth) {}

    bool isRuleNode() const { return !parsed_->arena.isLeaf(at_); }
    bool isTokenNode() const { return parsed_->arena.isLeaf(at_); }

    R ruleType() const {
        if (isTokenNode()) {
            ruleTypeSelectorError();
        }
        return parsed_->tables->rules[parsed_->arena.ruleTag(at_)];
    }

    ChildNodes<T, R> ruleChildren() const {
        if (isTokenNode()) {
            ruleChildrenSelectorError();
        }
        return ChildNodes<T, R>(*parsed_, at_, depth_);
    }

    TokenView<T> tokToken() const {
        if (isRuleNode()) {
            tokTokenSelectorError();
        }
        return TokenView<T>(parsed_->tokens, parsed_->arena.token(at_));
    }

    // Post-order numbers from 0: the nodes before this one that are not its
    // ancestors, and those of its own subtree.
    int32_t nodeNumber() const {
        return static_cast<int32_t>(at_ - depth_ + parsed_->arena.subtreeSize(at_) - 1);
    }

    // The subtree as records.
    ParseTree<T, R> record() const {
        const TokenTable<T>& tokens = parsed_->tokens;
        ParseTree<T, R> tree = detail::treeOfArena<T, R>(parsed_->arena, at_, parsed_->tables->rules, 0,
                                                         [&tokens](std::size_t pos) { return tokens.record(pos); });
        // treeOfArena numbers from the subtree's own first node.
        return renumbered(std::move(tree));
    }

    std::size_t place() const { return at_; }
    std::size_t depth() const { return depth_; }

private:
    ParseTree<T, R> renumbered(ParseTree<T, R> tree) const {
        const auto shift = static_cast<uint32_t>(nodeNumber() - tree.nodeNumber());
        if (shift == 0) {
            return tree;
        }
        std::vector<ParseTree<T, R>*> work{&tree};
        while (!work.empty()) {
            ParseTree<T, R>* node = work.back();
            work.pop_back();
            std::visit([shift](auto& n) { n.nodeNumber = static_cast<int32_t>(static_cast<uint32_t>(n.nodeNumber) + shift); },
                       node->node);
            if (auto* rule = std::get_if<NRule<T, R>>(&node->node)) {
                for (ParseTree<T, R>& child : rule->ruleChildren) {
                    work.push_back(&child);
                }
            }
        }
        return tree;
    }

    const ParsedText<T, R>* parsed_;
    std::size_t at_;
    std::size_t depth_;
};

// The children of a rule node, in input order. Stepping to the next child
// skips the subtree of the one before, so indexing walks from the first.
template <class T, class R>
class ChildNodes {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TreeView<T, R>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TreeView<T, R>;

        iterator() = default;
        iterator(const ParsedText<T, R>* parsed, std::size_t at, std::size_t depth)
            : parsed_(parsed), at_(at), depth_(depth) {}
        TreeView<T, R> operator*() const { return TreeView<T, R>(*parsed_, at_, depth_); }
        iterator& operator++() {
            at_ += parsed_->arena.subtreeSize(at_);
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        const ParsedText<T, R>* parsed_ = nullptr;
        std::size_t at_ = 0;
        std::size_t depth_ = 0;
    };

    ChildNodes(const ParsedText<T, R>& parsed, std::size_t parent, std::size_t depth)
        : parsed_(&parsed), first_(parent + 1), end_(parent + parsed.arena.subtreeSize(parent)), depth_(depth + 1) {}

    iterator begin() const { return iterator(parsed_, first_, depth_); }
    iterator end() const { return iterator(parsed_, end_, depth_); }
    bool empty() const { return first_ == end_; }

    std::size_t size() const {
        std::size_t n = 0;
        for (std::size_t at = first_; at < end_; at += parsed_->arena.subtreeSize(at)) {
            ++n;
        }
        return n;
    }

    TreeView<T, R> operator[](std::size_t i) const {
        std::size_t at = first_;
        for (; i > 0; --i) {
            at += parsed_->arena.subtreeSize(at);
        }
        return TreeView<T, R>(*parsed_, at, depth_);
    }
    TreeView<T, R> front() const { return (*this)[0]; }
    TreeView<T, R> back() const { return (*this)[size() - 1]; }

private:
    const ParsedText<T, R>* parsed_;
    std::size_t first_;
    std::size_t end_;
    std::size_t depth_;
};

// A whole parse: it owns what its views point into and is its root node.
template <class T, class R>
class ParsedTree {
public:
    explicit ParsedTree(std::unique_ptr<ParsedText<T, R>> parsed) : parsed_(std::move(parsed)) {}

    TreeView<T, R> root() const { return TreeView<T, R>(*parsed_, 0, 0); }
    bool isRuleNode() const { return root().isRuleNode(); }
    bool isTokenNode() const { return root().isTokenNode(); }
    R ruleType() const { return root().ruleType(); }
    ChildNodes<T, R> ruleChildren() const { return root().ruleChildren(); }
    TokenView<T> tokToken() const { return root().tokToken(); }
    int32_t nodeNumber() const { return root().nodeNumber(); }
    ParseTree<T, R> record() const { return root().record(); }
    operator TreeView<T, R>() const { return root(); }

private:
    std::unique_ptr<ParsedText<T, R>> parsed_;
};

namespace detail {

template <class T, class R>
ParsedTree<T, R> parseInto(std::unique_ptr<ParsedText<T, R>> parsed, const Parser<T, R>& parser) {
    TokenTable<T>& tokens = parsed->tokens;
    if (!tokens.has(0)) {
        emptyTokenListError();
    }
    Interpreter<T, R, TokenTable<T>> interpreter(parser.tables(), tokens, parsed->arena);
    interpreter.startFarAt(0);
    if (!parser.run(interpreter, 0).matched) {
        const LineColumn at = tokens.position(tokens.rawOf(interpreter.farthest()));
        errorNoRuleMatchAt(at.line, at.column);
    }
    return ParsedTree<T, R>(std::move(parsed));
}

} // namespace detail

// Parses a text that the result keeps, or one that the caller keeps alive
// for as long as the result is used.
template <class T, class R>
ParsedTree<T, R> parseLanguage(const Lexicon<T>& lexicon, const Parser<T, R>& parser, Text text) {
    return detail::parseInto(std::make_unique<ParsedText<T, R>>(std::move(text), lexicon, parser.tablesShared()),
                             parser);
}

template <class T, class R>
ParsedTree<T, R> parseBorrowed(const Lexicon<T>& lexicon, const Parser<T, R>& parser, TextView text) {
    return detail::parseInto(std::make_unique<ParsedText<T, R>>(text, lexicon, parser.tablesShared()), parser);
}

} // namespace tarnwick::parsing::base
