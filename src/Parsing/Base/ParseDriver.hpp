#pragma once

// The parse driver: tokenize a text, run the start rule's parser from the
// first token, and return its tree or raise the syntax error at the
// farthest token the parse reached.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Parsing/Base/ArenaRecords.hpp"
#include "Parsing/Base/GrammarInterpreter.hpp"
#include "Parsing/Base/MatchResults.hpp"
#include "Parsing/Base/RuleParser.hpp"
#include "Parsing/Base/TreeArena.hpp"

namespace tarnwick::parsing::base {

[[noreturn]] void errorNoRuleMatchAt(int32_t line, int32_t column);
[[noreturn]] void emptyTokenListError();

// Not called by the run; a Parsing/Base failure, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T>
[[noreturn]] void errorNoRuleMatch(const Token<T>& token) {
    errorNoRuleMatchAt(token.tokLine, token.tokColumn);
}

namespace detail {

// The farthest token is only made when the parse fails, so a successful
// parse reads no token beyond the last one it consumed.
template <class T, class R>
std::optional<ParseTree<T, R>> parseText(const std::function<TokenStream<T>(Text)>& tokenizer,
                                         const Parser<T, R>& parser, Text text, bool raise) {
    TokenStream<T> tokens = tokenizer(std::move(text));
    if (tokens.at(0) == nullptr) {
        emptyTokenListError();
    }
    StreamTokens<T> access(tokens);
    TreeArena<uint16_t> arena;
    Interpreter<T, R, StreamTokens<T>, TreeArena<uint16_t>> interpreter(parser.tables(), access, arena);
    interpreter.startFarAt(0);
    const auto outcome = parser.run(interpreter, 0);
    if (!outcome.matched) {
        if (raise) {
            errorNoRuleMatch(*tokens.at(interpreter.farthest()));
        }
        return std::nullopt;
    }
    return treeOfArena<T, R>(arena, 0, parser.tables().rules, 0, [&tokens](std::size_t at) { return *tokens.at(at); });
}

} // namespace detail

// Not called by the run (both parses); Parsing/Base operations, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T, class R>
ParseTree<T, R> parseTokens(const std::type_identity_t<std::function<TokenStream<T>(Text)>>& tokenizer,
                            const Parser<T, R>& parser, Text text) {
    return *detail::parseText<T, R>(tokenizer, parser, std::move(text), true);
}

template <class T, class R>
std::optional<ParseTree<T, R>> parseTokensMaybe(const std::type_identity_t<std::function<TokenStream<T>(Text)>>& tokenizer,
                                                const Parser<T, R>& parser, Text text) {
    return detail::parseText<T, R>(tokenizer, parser, std::move(text), false);
}

// A rule parsed as the last child of the current rule.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T, class R>
MatchListResult<T, R> endMatchWithRule(const Parser<T, R>& parser, TokenStream<T>& tokens, std::size_t position,
                                       int32_t nodeNumber, const Token<T>& farthest) {
    NodeMatchNodeResult<T, R> sub = parser(tokens, position, nodeNumber, farthest);
    if (!sub.node) {
        return MatchListResult<T, R>{false, {}, 0, std::move(sub.farthestToken), 0};
    }
    std::vector<ParseTree<T, R>> nodes;
    nodes.push_back(std::move(*sub.node));
    return MatchListResult<T, R>{true, std::move(nodes), sub.restTokens, std::move(sub.farthestToken),
                                 sub.nextNodeNumber};
}

// As endMatchWithRule; when the rule fails, the fallback starts again from the
// same tokens and node number with the farthest token the attempt reached.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T, class R>
MatchListResult<T, R> endMatchWithRuleOrAlt(
    const std::type_identity_t<
        std::function<MatchListResult<T, R>(TokenStream<T>&, std::size_t, int32_t, int32_t, const Token<T>&)>>&
        fallback,
    const Parser<T, R>& parser, TokenStream<T>& tokens, std::size_t position, int32_t nodeNumber,
    int32_t passThrough, const Token<T>& farthest) {
    NodeMatchNodeResult<T, R> sub = parser(tokens, position, nodeNumber, farthest);
    if (!sub.node) {
        return fallback(tokens, position, nodeNumber, passThrough, sub.farthestToken);
    }
    std::vector<ParseTree<T, R>> nodes;
    nodes.push_back(std::move(*sub.node));
    return MatchListResult<T, R>{true, std::move(nodes), sub.restTokens, std::move(sub.farthestToken),
                                 sub.nextNodeNumber};
}

} // namespace tarnwick::parsing::base
