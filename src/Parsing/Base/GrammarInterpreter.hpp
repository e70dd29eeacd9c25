#pragma once

// The interpreter of grammar state tables: a deterministic, committed-choice
// descent that backtracks only at XRuleAlt and XRuleTermAlt. Every rule runs
// its states in a loop, and entering a sub-rule pushes a frame on an explicit
// stack instead of taking a call frame, so nothing bounds the nesting depth.
// Nodes go to a TreeArena in pre-order and are numbered in post-order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/Grammar.hpp"
#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/Tokenizer.hpp"
#include "Parsing/Base/TreeArena.hpp"

namespace tarnwick::parsing::base {

[[noreturn]] void xGrammarInternalError(int32_t ruleIndex, int32_t state);
[[noreturn]] void xGrammarIndexError(int64_t index, std::size_t length);
[[noreturn]] void simpleTokenStepError(const char* step);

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

namespace detail {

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
};

template <class T, class R>
struct GrammarTables {
    std::function<bool(T, T)> equal;
    std::vector<std::vector<std::vector<Step<T>>>> states;
    std::vector<R> rules; // by tag
    // For enumerations compared with ==: per rule, state and token ordinal,
    // the place of the first applicable step, or -1 for none.
    std::size_t tokenOrdinals = 0;
    std::vector<std::vector<std::vector<int16_t>>> applicable;

    uint16_t tagOf(const R& rule) {
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i] == rule) {
                return static_cast<uint16_t>(i);
            }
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

inline bool isTokenStep(StepKind kind) {
    return kind == StepKind::Token || kind == StepKind::TokenTerm;
}

template <class T, class R>
std::shared_ptr<GrammarTables<T, R>> compileGrammar(std::function<bool(T, T)> equal,
                                                    const std::function<int32_t(R)>& ordinal,
                                                    const XGrammar<T, R>& grammar, std::size_t tokenOrdinals) {
    auto tables = std::make_shared<GrammarTables<T, R>>();
    tables->equal = std::move(equal);
    for (const auto& rule : grammar) {
        auto& states = tables->states.emplace_back();
        for (const auto& alternatives : rule) {
            auto& steps = states.emplace_back();
            for (const XItem<T, R>& item : alternatives) {
                steps.push_back(compileItem(item, ordinal, *tables));
            }
        }
    }
    if constexpr (std::is_enum_v<T>) {
        tables->tokenOrdinals = tokenOrdinals;
        for (const auto& rule : tables->states) {
            auto& perRule = tables->applicable.emplace_back();
            for (const auto& steps : rule) {
                auto& perState = perRule.emplace_back(tokenOrdinals, int16_t{-1});
                for (std::size_t t = 0; t < tokenOrdinals; ++t) {
                    for (std::size_t i = 0; i < steps.size(); ++i) {
                        if (!isTokenStep(steps[i].kind) || static_cast<std::size_t>(steps[i].tokenType) == t) {
                            perState[t] = static_cast<int16_t>(i);
                            break;
                        }
                    }
                }
            }
        }
    }
    return tables;
}

// Positions of tokens; `external` stands for a farthest token that the
// caller handed in from outside the stream.
inline constexpr std::size_t kExternal = static_cast<std::size_t>(-1);

// The farthest token so far. After its own token is consumed it becomes the
// token after that one, which is only made when it is needed, so the
// tokenizer never runs ahead of the parse; should the stream end there, it
// stays the token it was.
struct Far {
    std::size_t position;
    bool pending;
    std::size_t orElse;
};

// One run of the state machine over a token source, which gives for a
// position: whether a token is there (making it if need be), and its type,
// index and variant.
template <class T, class R, class Tokens>
class Interpreter {
public:
    struct Outcome {
        bool matched;
        std::size_t rest;
    };

    Interpreter(const GrammarTables<T, R>& tables, Tokens& tokens, TreeArena& arena)
        : tables_(tables), tokens_(tokens), arena_(arena) {}

    void startFarAt(std::size_t position) { far_ = Far{position, false, 0}; }
    void startFarOutside(int32_t index, bool simple) {
        far_ = Far{kExternal, false, 0};
        externalIndex_ = index;
        externalSimple_ = simple;
    }

    // The farthest token's position (kExternal for the caller's token).
    std::size_t farthest() {
        resolveFar();
        return far_.position;
    }

    Outcome run(int32_t startIndex, uint16_t startTag, std::size_t position) {
        std::size_t pos = position;
        frames_.clear();
        frames_.push_back(Frame{startIndex, 0, arena_.openRule(startTag), 0, nullptr});
        for (;;) {
            Frame& frame = frames_.back();
            if (!tokens_.has(pos)) {
                xGrammarInternalError(frame.ruleIndex, frame.state);
            }
            const std::vector<Step<T>>& steps = alternatives(frame.ruleIndex, frame.state);
            const Step<T>* step = choose(steps, frame.ruleIndex, frame.state, tokens_.type(pos));
            bool matched = false;
            if (step != nullptr) {
                switch (step->kind) {
                case StepKind::Token:
                    consume(pos, "matchPartWithMatchedToken");
                    ++pos;
                    frame.state = step->nextState;
                    continue;
                case StepKind::Next:
                    frame.state = step->nextState;
                    continue;
                case StepKind::TokenTerm:
                    consume(pos, "endMatchWithMatchedToken");
                    ++pos;
                    matched = true;
                    break;
                case StepKind::Term:
                    matched = true;
                    break;
                default:
                    frame.savedPos = pos;
                    frame.call = step;
                    frames_.push_back(Frame{step->ruleIndex, 0, arena_.openRule(step->ruleTag), 0, nullptr});
                    continue;
                }
            }
            // The innermost rule has ended: hand its outcome outwards until a
            // rule goes on with a state of its own.
            for (;;) {
                const Frame done = frames_.back();
                frames_.pop_back();
                if (matched) {
                    arena_.closeRule(done.slot);
                } else {
                    arena_.cutBack(done.slot);
                }
                if (frames_.empty()) {
                    return Outcome{matched, pos};
                }
                Frame& parent = frames_.back();
                const StepKind call = parent.call->kind;
                if (!matched) {
                    if (call == StepKind::RuleAlt || call == StepKind::RuleTermAlt) {
                        // Again from the same token and node number; the
                        // farthest token stays where the attempt got to.
                        pos = parent.savedPos;
                        parent.state = parent.call->altState;
                        break;
                    }
                    continue;
                }
                if (call == StepKind::RuleTerm || call == StepKind::RuleTermAlt) {
                    continue;
                }
                parent.state = parent.call->nextState;
                break;
            }
        }
    }

private:
    struct Frame {
        int32_t ruleIndex;
        int32_t state;
        std::size_t slot;       // the rule's node in the arena
        std::size_t savedPos;   // where the pending sub-rule started
        const Step<T>* call;    // the sub-rule step that is running
    };

    const std::vector<Step<T>>& alternatives(int32_t ruleIndex, int32_t state) const {
        const auto& grammar = tables_.states;
        if (ruleIndex < 0 || static_cast<std::size_t>(ruleIndex) >= grammar.size()) {
            xGrammarIndexError(ruleIndex, grammar.size());
        }
        const auto& states = grammar[static_cast<std::size_t>(ruleIndex)];
        if (state < 0 || static_cast<std::size_t>(state) >= states.size()) {
            xGrammarIndexError(state, states.size());
        }
        return states[static_cast<std::size_t>(state)];
    }

    // The first step that applies to a token of the given type: a token step
    // whose type equals it, or any other kind at once.
    const Step<T>* choose(const std::vector<Step<T>>& steps, int32_t ruleIndex, int32_t state, T type) const {
        if constexpr (std::is_enum_v<T>) {
            const auto ordinal = static_cast<std::size_t>(type);
            if (ordinal < tables_.tokenOrdinals) {
                const int16_t at = tables_.applicable[static_cast<std::size_t>(ruleIndex)]
                                                     [static_cast<std::size_t>(state)][ordinal];
                return at < 0 ? nullptr : &steps[static_cast<std::size_t>(at)];
            }
        }
        for (const Step<T>& step : steps) {
            if (!isTokenStep(step.kind) || tables_.equal(type, step.tokenType)) {
                return &step;
            }
        }
        return nullptr;
    }

    void resolveFar() {
        if (far_.pending) {
            far_ = Far{tokens_.has(far_.position) ? far_.position : far_.orElse, false, 0};
        }
    }

    int32_t farIndex() const { return far_.position == kExternal ? externalIndex_ : tokens_.index(far_.position); }
    bool farSimple() const { return far_.position == kExternal ? externalSimple_ : tokens_.simple(far_.position); }

    // Takes the token as a leaf and moves the farthest token on when it was
    // this one (the same index).
    void consume(std::size_t pos, const char* step) {
        resolveFar();
        if (tokens_.simple(pos) || farSimple()) {
            simpleTokenStepError(step);
        }
        if (farIndex() == tokens_.index(pos)) {
            far_ = Far{pos + 1, true, far_.position};
        }
        arena_.addLeaf(pos);
    }

    const GrammarTables<T, R>& tables_;
    Tokens& tokens_;
    TreeArena& arena_;
    std::vector<Frame> frames_;
    Far far_{0, false, 0};
    int32_t externalIndex_ = 0;
    bool externalSimple_ = false;
};

// The delivered tokens of a TokenStream, as the interpreter reads them.
template <class T>
class StreamTokens {
public:
    explicit StreamTokens(TokenStream<T>& stream) : stream_(stream) {}
    bool has(std::size_t pos) { return stream_.at(pos) != nullptr; }
    T type(std::size_t pos) const { return stream_.at(pos)->tokType; }
    int32_t index(std::size_t pos) const { return stream_.at(pos)->tokIndex; }
    bool simple(std::size_t pos) const { return stream_.at(pos)->isSimpleToken(); }

private:
    TokenStream<T>& stream_;
};

// The tree that the arena holds from `root` on, as records: token leaves
// take copies of their tokens. Built without recursion.
template <class T, class R, class TokenAt>
ParseTree<T, R> treeOfArena(const TreeArena& arena, std::size_t root, const std::vector<R>& rules,
                            int32_t firstNumber, TokenAt&& tokenAt) {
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
            open.push_back(Open{at + arena.subtreeSize(at), NRule<T, R>{rules[arena.ruleTag(at)], {}, number(at, depth)}});
        }
    }
    closeFinished(end);
    return ParseTree<T, R>(std::move(open.front().rule));
}

} // namespace detail

// A parser of one rule of a grammar. Nodes are numbered in post order from
// the first node number.
template <class T, class R>
class Parser {
public:
    NodeMatchNodeResult<T, R> operator()(TokenStream<T>& tokens, std::size_t position, int32_t firstNodeNumber,
                                         const Token<T>& farthest) const {
        detail::StreamTokens<T> access(tokens);
        TreeArena arena;
        detail::Interpreter<T, R, detail::StreamTokens<T>> run(*tables_, access, arena);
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
    template <class Tokens>
    typename detail::Interpreter<T, R, Tokens>::Outcome run(detail::Interpreter<T, R, Tokens>& interpreter,
                                                            std::size_t position) const {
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
