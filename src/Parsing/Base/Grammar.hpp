#pragma once

// Grammar tables: for every rule a numbered list of states, for every state
// an ordered list of alternatives.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace tarnwick::parsing::base {

template <class T>
struct XToken {
    T tokenType;
    int32_t nextState;
};

template <class R>
struct XRule {
    R rule;
    int32_t nextState;
};

template <class R>
struct XRuleAlt {
    R rule;
    int32_t nextState;
    int32_t altState;
};

struct XTerm {};

template <class T>
struct XTokenTerm {
    T tokenType;
};

template <class R>
struct XRuleTerm {
    R rule;
};

template <class R>
struct XRuleTermAlt {
    R rule;
    int32_t altState;
};

struct XNext {
    int32_t nextState;
};

// Written without template arguments in grammar tables; clang deduces them
// for aggregates only from explicit guides.
template <class T>
XToken(T, int32_t) -> XToken<T>;
template <class R>
XRule(R, int32_t) -> XRule<R>;
template <class R>
XRuleAlt(R, int32_t, int32_t) -> XRuleAlt<R>;
template <class T>
XTokenTerm(T) -> XTokenTerm<T>;
template <class R>
XRuleTerm(R) -> XRuleTerm<R>;
template <class R>
XRuleTermAlt(R, int32_t) -> XRuleTermAlt<R>;

template <class T, class R>
using XItem = std::variant<XToken<T>, XRule<R>, XRuleAlt<R>, XTerm, XTokenTerm<T>, XRuleTerm<R>, XRuleTermAlt<R>, XNext>;

// [rule ordinal][state][alternative]
template <class T, class R>
using XGrammar = std::vector<std::vector<std::vector<XItem<T, R>>>>;

// The first alternative that applies to a token of the given type: a token
// item whose type equals it, or any other kind at once.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T, class R>
const XItem<T, R>* findApplicableAlt(const std::vector<XItem<T, R>>& alternatives, const T& type,
                                     const std::function<bool(T, T)>& equal) {
    for (const XItem<T, R>& item : alternatives) {
        if (const auto* token = std::get_if<XToken<T>>(&item)) {
            if (equal(type, token->tokenType)) {
                return &item;
            }
        } else if (const auto* term = std::get_if<XTokenTerm<T>>(&item)) {
            if (equal(type, term->tokenType)) {
                return &item;
            }
        } else {
            return &item;
        }
    }
    return nullptr;
}

} // namespace tarnwick::parsing::base
