#pragma once

// What running a rule gives: the state machine's MatchListResult and a
// parser's NodeMatchNodeResult, with an accessor per field.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/ParserTest.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/Token.hpp"

namespace tarnwick::parsing::base {

// Positions index the token stream. When `matched` is false only
// `farthestToken` means anything.
template <class T, class R>
struct MatchListResult {
    bool matched;
    std::vector<ParseTree<T, R>> nodes;
    std::size_t restTokens;
    Token<T> farthestToken;
    int32_t nextNodeNumber;
};

// Without a node only `farthestToken` means anything.
template <class T, class R>
struct NodeMatchNodeResult {
    std::optional<ParseTree<T, R>> node;
    std::size_t restTokens; // position of the first unconsumed token in the stream
    Token<T> farthestToken;
    int32_t nextNodeNumber;
};

template <class T, class R>
bool matched(const MatchListResult<T, R>& r) {
    return r.matched;
}
template <class T, class R>
const std::vector<ParseTree<T, R>>& nodes(const MatchListResult<T, R>& r) {
    return r.nodes;
}
template <class T, class R>
std::size_t restTokens(const MatchListResult<T, R>& r) {
    return r.restTokens;
}
template <class T, class R>
const Token<T>& farthestToken(const MatchListResult<T, R>& r) {
    return r.farthestToken;
}
template <class T, class R>
int32_t nextNodeNumber(const MatchListResult<T, R>& r) {
    return r.nextNodeNumber;
}
template <class T, class R>
const std::optional<ParseTree<T, R>>& node(const NodeMatchNodeResult<T, R>& r) {
    return r.node;
}
// Not called by the run nor by any test: the parse driver reads sub.restTokens itself; the overload above is tested.
template <class T, class R>
std::size_t restTokens(const NodeMatchNodeResult<T, R>& r) {
    return r.restTokens;
}
template <class T, class R>
const Token<T>& farthestToken(const NodeMatchNodeResult<T, R>& r) {
    return r.farthestToken;
}
template <class T, class R>
int32_t nextNodeNumber(const NodeMatchNodeResult<T, R>& r) {
    return r.nextNodeNumber;
}

} // namespace tarnwick::parsing::base
