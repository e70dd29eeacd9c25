#pragma once

// The result of parsing a language's text: the text, the arena of tree
// nodes and what it takes to read tokens again, kept together, with light
// views for reading the tree. A leaf holds its token's type and offset; the
// image is measured when asked for, and positions, running numbers and
// prefixes are found on demand from the text.
//
// A TreeView offers the accessors of a ParseTree record (isRuleNode,
// ruleType, ruleChildren, tokToken, nodeNumber) with the same failures; a
// TokenView offers the fields that readers use. `record()` turns either
// into the plain records.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Parsing/Base/ArenaRecords.hpp"
#include "Parsing/Base/GrammarInterpreter.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/LexiconOf.hpp"
#include "Parsing/Base/ParseDriver.hpp"
#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/RecordLexer.hpp"
#include "Parsing/Base/RuleParser.hpp"
#include "Parsing/Base/TextPositions.hpp"
#include "Parsing/Base/TokenImage.hpp"
#include "Parsing/Base/TokenWindow.hpp"
#include "Parsing/Base/TreeArena.hpp"

namespace tarnwick::parsing::base {

// The tokens of a text that parsed, read again on demand.
template <class T>
class TextTokens {
public:
    TextTokens(std::string_view text, const Lexicon<T>& lexicon) : text_(text), lexicon_(&lexicon), positions_(text) {}

    std::string_view text() const { return text_; }
    const Lexicon<T>& lexicon() const { return *lexicon_; }
    LineColumn position(std::size_t offset) const { return positions_.at(offset); }

    // A record lexer that delivers the kept token at `offset` (with its whole
    // prefix) after the tokens before it since a mark.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParsedTreeTest.cpp.
    RecordLexer<T> lexerBefore(std::size_t offset) const {
        const auto mark = marks_.before(text_, *lexicon_, offset);
        return RecordLexer<T>(text_, *lexicon_, mark.offset, mark.index, positions_.at(mark.offset), false);
    }

    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/BytesTest.cpp.
    Token<T> record(std::size_t offset) const {
        RecordLexer<T> lexer = lexerBefore(offset);
        for (;;) {
            std::optional<Token<T>> token = lexer.next();
            if (lexer.lastStart() >= offset) {
                return std::move(*token);
            }
        }
    }

private:
    std::string_view text_;
    const Lexicon<T>* lexicon_;
    TextPositions positions_;
    KeptTokenMarks<T> marks_;
};

template <class T, class R>
struct ParsedText {
    ParsedText(std::string owned, const Lexicon<T>& lexicon,
               std::shared_ptr<const detail::GrammarTables<T, R>> grammar)
        : text(std::move(owned)), tokens(text, lexicon), tables(std::move(grammar)) {}
    ParsedText(std::string_view borrowed, const Lexicon<T>& lexicon,
               std::shared_ptr<const detail::GrammarTables<T, R>> grammar)
        : tokens(borrowed, lexicon), tables(std::move(grammar)) {}
    ParsedText(const ParsedText&) = delete;
    ParsedText& operator=(const ParsedText&) = delete;

    std::string text; // empty when the text is borrowed from the caller
    TextTokens<T> tokens;
    TreeArena<uint8_t> arena;
    std::shared_ptr<const detail::GrammarTables<T, R>> tables;
};

// A kept token of a parsed text.
template <class T>
class TokenView {
public:
    TokenView(const TextTokens<T>& tokens, T type, uint32_t offset)
        : tokType(type),
          tokImage(tokens.text().data() + offset, tokens.text().data() + tokens.text().size(),
                   tokens.lexicon().measure),
          tokens_(&tokens), offset_(offset) {}

    T tokType;
    TokenImage tokImage;

    // Not called by the run: tokLine, tokColumn, tokIndex and record (tests/Parsing/ConfigFile/BytesTest.cpp);
    // isSimpleToken, tokPrefix and offset are called by nothing, tests included.
    bool isSimpleToken() const { return false; }
    int32_t tokLine() const { return tokens_->position(offset_).line; }
    int32_t tokColumn() const { return tokens_->position(offset_).column; }
    int32_t tokIndex() const { return record().tokIndex; }
    std::vector<Token<T>> tokPrefix() const { return record().tokPrefix(); }
    Token<T> record() const { return tokens_->record(offset_); }
    uint32_t offset() const { return offset_; }

private:
    const TextTokens<T>* tokens_;
    uint32_t offset_;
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
        return TokenView<T>(parsed_->tokens, tokenType(), parsed_->arena.token(at_));
    }

    // A leaf's token type, without making a token view.
    T tokenType() const { return static_cast<T>(parsed_->arena.leafCode(at_)); }

    // Post-order numbers from 0: the nodes before this one that are not its
    // ancestors, and those of its own subtree.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/{BytesTest,ParserTest}.cpp.
    int32_t nodeNumber() const {
        return static_cast<int32_t>(at_ - depth_ + parsed_->arena.subtreeSize(at_) - 1);
    }

    // The subtree as records. Its tokens come in input order, so one lexer
    // makes them all, from the mark before the first.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/BytesTest.cpp.
    ParseTree<T, R> record() const {
        const TextTokens<T>& tokens = parsed_->tokens;
        std::optional<RecordLexer<T>> lexer;
        ParseTree<T, R> tree = detail::treeOfArena<T, R>(
            parsed_->arena, at_, parsed_->tables->rules, 0, [&](std::size_t offset) {
                if (!lexer) {
                    lexer.emplace(tokens.lexerBefore(offset));
                }
                for (;;) {
                    std::optional<Token<T>> token = lexer->next();
                    if (lexer->lastStart() >= offset) {
                        return std::move(*token);
                    }
                }
            });
        // treeOfArena numbers from the subtree's own first node.
        return renumbered(std::move(tree));
    }

    // Not called by the run nor by any test (place, depth).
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
            std::visit(
                [shift](auto& n) { n.nodeNumber = static_cast<int32_t>(static_cast<uint32_t>(n.nodeNumber) + shift); },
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
            : parsed_(parsed), at_(static_cast<uint32_t>(at)), depth_(static_cast<uint32_t>(depth)) {}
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
        // An arena holds fewer than 2^32 nodes, and its depth is below that.
        const ParsedText<T, R>* parsed_ = nullptr;
        uint32_t at_ = 0;
        uint32_t depth_ = 0;
    };

    ChildNodes(const ParsedText<T, R>& parsed, std::size_t parent, std::size_t depth)
        : parsed_(&parsed), first_(parent + 1), end_(parent + parsed.arena.subtreeSize(parent)), depth_(depth + 1) {}

    iterator begin() const { return iterator(parsed_, first_, depth_); }
    iterator end() const { return iterator(parsed_, end_, depth_); }
    bool empty() const { return first_ == end_; }

    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/{ConfigFile,Tarnwick}/ParserTest.cpp.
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
    // back: not called by the run nor by any test.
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
    // Not called by the run: ruleType, record, operator TreeView (tests/Parsing/ConfigFile/{ParserTest,BytesTest}.cpp);
    // isRuleNode, isTokenNode, tokToken and nodeNumber by no test either (nodeNumber: bench/ParseBench.cpp).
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

// The parse itself, compiled against the language's traits L so that its
// scanner is called directly.
template <class L, class R>
ParsedTree<typename L::Token, R> parseInto(std::unique_ptr<ParsedText<typename L::Token, R>> parsed,
                                           const Parser<typename L::Token, R>& parser) {
    using T = typename L::Token;
    TokenWindow<L> tokens(parsed->tokens.text());
    if (!tokens.has(0)) {
        emptyTokenListError();
    }
    Interpreter<T, R, TokenWindow<L>, TreeArena<uint8_t>> interpreter(parser.tables(), tokens, parsed->arena);
    interpreter.startFarAt(0);
    if (!parser.run(interpreter, 0).matched) {
        const std::size_t far = interpreter.farthest();
        tokens.has(far);
        const LineColumn at = parsed->tokens.position(tokens.offset(far));
        errorNoRuleMatchAt(at.line, at.column);
    }
    parsed->arena.shrinkToFit();
    return ParsedTree<T, R>(std::move(parsed));
}

} // namespace detail

// Parses a text of UTF-8 (or packed) bytes that the result keeps, or one
// that the caller keeps alive for as long as the result is used.
template <class L, class R>
ParsedTree<typename L::Token, R> parseLanguage(const Parser<typename L::Token, R>& parser, std::string text) {
    return detail::parseInto<L, R>(
        std::make_unique<ParsedText<typename L::Token, R>>(std::move(text), lexiconOf<L>(), parser.tablesShared()),
        parser);
}

template <class L, class R>
ParsedTree<typename L::Token, R> parseBorrowed(const Parser<typename L::Token, R>& parser, std::string_view text) {
    return detail::parseInto<L, R>(
        std::make_unique<ParsedText<typename L::Token, R>>(text, lexiconOf<L>(), parser.tablesShared()), parser);
}

} // namespace tarnwick::parsing::base
