#pragma once

// A parser of one rule of a grammar, and the two ways of making one: from
// any token type with its equality, or from token and rule enumerations.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Parsing/Base/ArenaRecords.hpp"
#include "Parsing/Base/GrammarInterpreter.hpp"
#include "Parsing/Base/GrammarTables.hpp"
#include "Parsing/Base/MatchResults.hpp"
#include "Parsing/Base/TreeArena.hpp"

namespace tarnwick::parsing::base {

// Nodes are numbered in post order from the first node number.
template <class T, class R>
class Parser {
public:
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
    NodeMatchNodeResult<T, R> operator()(TokenStream<T>& tokens, std::size_t position, int32_t firstNodeNumber,
                                         const Token<T>& farthest) const {
        detail::StreamTokens<T> access(tokens);
        TreeArena<uint16_t> arena;
        detail::Interpreter<T, R, detail::StreamTokens<T>, TreeArena<uint16_t>> run(*tables_, access, arena);
        run.startFarOutside(farthest.tokIndex, farthest.isSimpleToken());
        const auto outcome = run.run(index_, tag_, position);
        const std::size_t far = run.farthest();
        Token<T> farToken = far == detail::kExternal ? farthest : *tokens.at(far);
        if (!outcome.matched) {
            return NodeMatchNodeResult<T, R>{std::nullopt, 0, std::move(farToken), 1};
        }
        const int32_t next =
            static_cast<int32_t>(static_cast<uint32_t>(firstNodeNumber) + static_cast<uint32_t>(arena.size()));
        return NodeMatchNodeResult<T, R>{
            detail::treeOfArena<T, R>(arena, 0, tables_->rules, firstNodeNumber,
                                      [&tokens](std::size_t at) { return *tokens.at(at); }),
            outcome.rest, std::move(farToken), next};
    }

    // The parser of another rule of the same grammar.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
    Parser parseRuleNode(R rule) const {
        auto tables = tables_;
        if (!knows(rule)) {
            auto copy = std::make_shared<detail::GrammarTables<T, R>>(*tables_);
            copy->tagOf(rule);
            tables = std::move(copy);
        }
        return Parser(std::move(tables), ordinal_, rule);
    }

    // For the parse driver and the languages: runs the state machine over any
    // token source into an arena.
    template <class Tokens, class Arena>
    typename detail::Interpreter<T, R, Tokens, Arena>::Outcome
    run(detail::Interpreter<T, R, Tokens, Arena>& interpreter, std::size_t position) const {
        return interpreter.run(index_, tag_, position);
    }

    const detail::GrammarTables<T, R>& tables() const { return *tables_; }
    const std::shared_ptr<const detail::GrammarTables<T, R>>& tablesShared() const { return tables_; }

    Parser(std::shared_ptr<const detail::GrammarTables<T, R>> tables, std::function<int32_t(R)> ordinal, R rule)
        : tables_(std::move(tables)), ordinal_(std::move(ordinal)), rule_(rule), index_(ordinal_(rule)) {
        for (std::size_t i = 0; i < tables_->rules.size(); ++i) {
            if (tables_->rules[i] == rule) {
                tag_ = static_cast<uint16_t>(i);
            }
        }
    }

private:
    bool knows(const R& rule) const {
        for (const R& known : tables_->rules) {
            if (known == rule) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<const detail::GrammarTables<T, R>> tables_;
    std::function<int32_t(R)> ordinal_;
    R rule_;
    int32_t index_;
    uint16_t tag_ = 0;
};

// `equal` compares token types (current token's first), `ordinal` gives a
// rule's index into the grammar. The tables are not checked: a bad state or
// rule index fails when it is reached.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T, class R>
Parser<T, R> parseWithXGrammar(std::type_identity_t<std::function<bool(T, T)>> equal,
                               std::type_identity_t<std::function<int32_t(R)>> ordinal, XGrammar<T, R> grammar,
                               R startRule) {
    auto tables = detail::compileGrammar<T, R>(std::move(equal), ordinal, grammar, 0);
    tables->tagOf(startRule);
    return Parser<T, R>(std::move(tables), std::move(ordinal), startRule);
}

// The same for token and rule enumerations compared with == and numbered
// 0 to tokenTypes - 1: the applicable item of every state is looked up by
// the token's ordinal instead of being searched for.
template <class T, class R>
Parser<T, R> parseWithEnumGrammar(const XGrammar<T, R>& grammar, R startRule, std::size_t tokenTypes) {
    static_assert(std::is_enum_v<T> && std::is_enum_v<R>);
    auto tables = detail::compileGrammar<T, R>([](T a, T b) { return a == b; },
                                               [](R r) { return static_cast<int32_t>(r); }, grammar, tokenTypes);
    tables->tagOf(startRule);
    return Parser<T, R>(std::move(tables), [](R r) { return static_cast<int32_t>(r); }, startRule);
}

} // namespace tarnwick::parsing::base
