#pragma once

// The tree that an arena holds from a node on, as ParseTree records: rule
// nodes as NRule, leaves as NToken with the token that tokenAt gives for the
// leaf's data, asked in input order. Built without recursion.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Parsing/Base/ParseTree.hpp"

namespace tarnwick::parsing::base::detail {

template <class T, class R, class Arena, class TokenAt>
ParseTree<T, R> treeOfArena(const Arena& arena, std::size_t root, const std::vector<R>& rules, int32_t firstNumber,
                            TokenAt&& tokenAt) {
    const auto number = [&](std::size_t at, std::size_t depth) {
        return static_cast<int32_t>(static_cast<uint32_t>(firstNumber) +
                                    static_cast<uint32_t>(at - root - depth + arena.subtreeSize(at) - 1));
    };
    if (arena.isLeaf(root)) {
        return NToken<T, R>{tokenAt(arena.token(root)), number(root, 0)};
    }
    struct Open {
        std::size_t end;
        NRule<T, R> rule;
    };
    std::vector<Open> open;
    open.push_back(Open{root + arena.subtreeSize(root), NRule<T, R>{rules[arena.ruleTag(root)], {}, number(root, 0)}});
    const auto closeFinished = [&](std::size_t at) {
        while (open.size() > 1 && open.back().end <= at) {
            NRule<T, R> done = std::move(open.back().rule);
            open.pop_back();
            open.back().rule.ruleChildren.emplace_back(std::move(done));
        }
    };
    const std::size_t end = open.front().end;
    for (std::size_t at = root + 1; at < end; ++at) {
        closeFinished(at);
        const std::size_t depth = open.size();
        if (arena.isLeaf(at)) {
            open.back().rule.ruleChildren.emplace_back(NToken<T, R>{tokenAt(arena.token(at)), number(at, depth)});
        } else {
            open.push_back(
                Open{at + arena.subtreeSize(at), NRule<T, R>{rules[arena.ruleTag(at)], {}, number(at, depth)}});
        }
    }
    closeFinished(end);
    return ParseTree<T, R>(std::move(open.front().rule));
}

} // namespace tarnwick::parsing::base::detail
