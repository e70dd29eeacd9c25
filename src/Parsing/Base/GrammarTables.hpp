#pragma once

// A grammar compiled for the interpreter: every item a step with its rule
// resolved to the rule's index and tag, all steps in one array, every state
// a row of it. For token types that are small enumerations compared with ==,
// each row also has the place of its first applicable step per token type.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/Grammar.hpp"

namespace tarnwick::parsing::base::detail {

enum class StepKind : uint8_t { Token, Rule, RuleAlt, Term, TokenTerm, RuleTerm, RuleTermAlt, Next };

// A grammar item with its rule resolved to the rule's index and to its tag,
// the rule's place in GrammarTables::rules.
template <class T>
struct Step {
    StepKind kind;
    T tokenType{};
    int32_t ruleIndex = 0;
    uint16_t ruleTag = 0;
    int32_t nextState = 0;
    int32_t altState = 0;
    // In a closed grammar: the rows of the next and alternative states, and
    // of the called rule's first state.
    uint32_t nextRow = 0;
    uint32_t altRow = 0;
    uint32_t ruleRow = 0;
};

inline bool isTokenStep(StepKind kind) {
    return kind == StepKind::Token || kind == StepKind::TokenTerm;
}

template <class T, class R>
struct GrammarTables {
    std::function<bool(T, T)> equal;
    std::vector<R> rules; // by tag
    // Rule i's states are the rows firstRow[i] .. firstRow[i + 1] - 1; row
    // r's steps are steps[firstStep[r]] .. steps[firstStep[r + 1] - 1].
    std::vector<uint32_t> firstRow{0};
    std::vector<uint32_t> firstStep{0};
    std::vector<Step<T>> steps;
    // For enumerations compared with ==: per row and token ordinal, the
    // first applicable step, or -1 for none.
    std::size_t tokenOrdinals = 0;
    std::vector<int32_t> applicable;

    // Every state an item names is in its rule and every rule an item names
    // has states, so a run that starts in such a rule needs no bounds checks.
    bool closed = false;

    std::size_t ruleCount() const { return firstRow.size() - 1; }
    std::size_t stateCount(int32_t rule) const {
        return rule < 0 || static_cast<std::size_t>(rule) >= ruleCount()
                   ? 0
                   : firstRow[static_cast<std::size_t>(rule) + 1] - firstRow[static_cast<std::size_t>(rule)];
    }

    // Whether rule i, entered at a token of this ordinal, fails at once:
    // its first state has no step for the token, so the attempt changes
    // nothing. Only for enumerations, and rules that exist and have states.
    bool failsAtOnce(int32_t rule, std::size_t ordinal) const {
        if (rule < 0 || static_cast<std::size_t>(rule) >= ruleCount() || ordinal >= tokenOrdinals) {
            return false;
        }
        const uint32_t row = firstRow[static_cast<std::size_t>(rule)];
        return row != firstRow[static_cast<std::size_t>(rule) + 1] && applicable[row * tokenOrdinals + ordinal] < 0;
    }

    // Whether the interpreter may go by rows without bounds checks.
    bool byRows() const { return closed && tokenOrdinals > 0; }

    // A tree node keeps its rule's tag beside a flag in 16 bits.
    uint16_t tagOf(const R& rule) {
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i] == rule) {
                return static_cast<uint16_t>(i);
            }
        }
        if (rules.size() >= 0x7FFF) {
            throw std::length_error("a grammar names at most 32767 rules");
        }
        rules.push_back(rule);
        return static_cast<uint16_t>(rules.size() - 1);
    }
};

template <class T, class R>
Step<T> compileItem(const XItem<T, R>& item, const std::function<int32_t(R)>& ordinal, GrammarTables<T, R>& tables) {
    Step<T> step{static_cast<StepKind>(item.index())};
    const auto rule = [&](const R& r) {
        step.ruleIndex = ordinal(r);
        step.ruleTag = tables.tagOf(r);
    };
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, XToken<T>>) {
                step.tokenType = x.tokenType;
                step.nextState = x.nextState;
            } else if constexpr (std::is_same_v<X, XTokenTerm<T>>) {
                step.tokenType = x.tokenType;
            } else if constexpr (std::is_same_v<X, XRule<R>>) {
                rule(x.rule);
                step.nextState = x.nextState;
            } else if constexpr (std::is_same_v<X, XRuleAlt<R>>) {
                rule(x.rule);
                step.nextState = x.nextState;
                step.altState = x.altState;
            } else if constexpr (std::is_same_v<X, XRuleTerm<R>>) {
                rule(x.rule);
            } else if constexpr (std::is_same_v<X, XRuleTermAlt<R>>) {
                rule(x.rule);
                step.altState = x.altState;
            } else if constexpr (std::is_same_v<X, XNext>) {
                step.nextState = x.nextState;
            }
        },
        item);
    return step;
}

template <class T, class R>
std::shared_ptr<GrammarTables<T, R>> compileGrammar(std::function<bool(T, T)> equal,
                                                    const std::function<int32_t(R)>& ordinal,
                                                    const XGrammar<T, R>& grammar, std::size_t tokenOrdinals) {
    auto tables = std::make_shared<GrammarTables<T, R>>();
    tables->equal = std::move(equal);
    for (const auto& rule : grammar) {
        for (const auto& alternatives : rule) {
            for (const XItem<T, R>& item : alternatives) {
                tables->steps.push_back(compileItem(item, ordinal, *tables));
            }
            tables->firstStep.push_back(static_cast<uint32_t>(tables->steps.size()));
        }
        tables->firstRow.push_back(static_cast<uint32_t>(tables->firstStep.size() - 1));
    }
    tables->closed = true;
    for (std::size_t rule = 0; rule < tables->ruleCount(); ++rule) {
        const auto states = static_cast<int64_t>(tables->stateCount(static_cast<int32_t>(rule)));
        for (uint32_t i = tables->firstStep[tables->firstRow[rule]]; i < tables->firstStep[tables->firstRow[rule + 1]];
             ++i) {
            Step<T>& step = tables->steps[i];
            const bool next = step.kind == StepKind::Token || step.kind == StepKind::Rule ||
                              step.kind == StepKind::RuleAlt || step.kind == StepKind::Next;
            const bool alt = step.kind == StepKind::RuleAlt || step.kind == StepKind::RuleTermAlt;
            const bool calls = !isTokenStep(step.kind) && step.kind != StepKind::Term && step.kind != StepKind::Next;
            if ((next && (step.nextState < 0 || step.nextState >= states)) ||
                (alt && (step.altState < 0 || step.altState >= states)) ||
                (calls && tables->stateCount(step.ruleIndex) == 0)) {
                tables->closed = false;
            }
            if (tables->closed) {
                step.nextRow = tables->firstRow[rule] + static_cast<uint32_t>(next ? step.nextState : 0);
                step.altRow = tables->firstRow[rule] + static_cast<uint32_t>(alt ? step.altState : 0);
                step.ruleRow = calls ? tables->firstRow[static_cast<std::size_t>(step.ruleIndex)] : 0;
            }
        }
    }
    if constexpr (std::is_enum_v<T>) {
        tables->tokenOrdinals = tokenOrdinals;
        const std::size_t rows = tables->firstStep.size() - 1;
        tables->applicable.assign(rows * tokenOrdinals, int32_t{-1});
        for (std::size_t row = 0; row < rows; ++row) {
            const uint32_t first = tables->firstStep[row];
            const uint32_t last = tables->firstStep[row + 1];
            for (std::size_t t = 0; t < tokenOrdinals; ++t) {
                for (uint32_t i = first; i < last; ++i) {
                    const Step<T>& step = tables->steps[i];
                    if (!isTokenStep(step.kind) || static_cast<std::size_t>(step.tokenType) == t) {
                        tables->applicable[row * tokenOrdinals + t] = static_cast<int32_t>(i);
                        break;
                    }
                }
            }
        }
    }
    return tables;
}

} // namespace tarnwick::parsing::base::detail
