#pragma once

// The interpreter of grammar state tables: a deterministic, committed-choice
// descent that backtracks only at XRuleAlt and XRuleTermAlt. Every rule runs
// its states in a loop, and entering a sub-rule pushes a frame on an explicit
// stack instead of taking a call frame, so nothing bounds the nesting depth.
// Nodes go to a TreeArena in pre-order and are numbered in post-order.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Common/ChunkedArray.hpp"
#include "Parsing/Base/GrammarTables.hpp"
#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

[[noreturn]] void xGrammarInternalError(int32_t ruleIndex, int32_t state);
[[noreturn]] void xGrammarIndexError(int64_t index, std::size_t length);
// Not called by the run (no simple tokens); a Parsing/Base failure, tested in tests/Parsing/Base/ParserTest.cpp.
[[noreturn]] void simpleTokenStepError(const char* step);

namespace detail {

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
// position: whether a token is there (making it if need be), its type,
// running number and variant, and what its leaf holds; it is told when
// tokens are passed (release) and when a fallback goes back (rewind).
template <class T, class R, class Tokens, class Arena>
class Interpreter {
public:
    struct Outcome {
        bool matched;
        std::size_t rest;
    };

    Interpreter(const GrammarTables<T, R>& tables, Tokens& tokens, Arena& arena)
        : tables_(tables), tokens_(tokens), arena_(arena) {}

    void startFarAt(std::size_t position) { far_ = Far{position, false, 0}; }
    void startFarOutside(int64_t index, bool simple) {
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
        // In a closed grammar of enumerations a frame's `at` is its state's
        // row, and the step for a token is one lookup; otherwise it is the
        // state number, checked when the state is entered.
        byRows_ = tables_.byRows() && tables_.stateCount(startIndex) != 0;
        std::size_t pos = position;
        frames_.clear();
        frames_.push_back(Frame{startIndex, byRows_ ? static_cast<int32_t>(tables_.firstRow[startIndex]) : 0,
                                arena_.openRule(startTag), 0, 0});
        Frame* top = &frames_.back();
        std::size_t typedPos = kExternal; // the position whose token type is `current`
        T current{};
        for (;;) {
            Frame& frame = *top;
            if (pos != typedPos) {
                if (!tokens_.has(pos)) {
                    xGrammarInternalError(frame.rule, stateOf(frame));
                }
                current = tokens_.type(pos);
                typedPos = pos;
            }
            const Step<T>* step = choose(frame, current);
            bool matched = false;
            if (step != nullptr) {
                switch (step->kind) {
                case StepKind::Token:
                    consume(pos, "matchPartWithMatchedToken");
                    ++pos;
                    frame.at = byRows_ ? static_cast<int32_t>(step->nextRow) : step->nextState;
                    continue;
                case StepKind::Next:
                    frame.at = byRows_ ? static_cast<int32_t>(step->nextRow) : step->nextState;
                    continue;
                case StepKind::TokenTerm:
                    consume(pos, "endMatchWithMatchedToken");
                    ++pos;
                    matched = true;
                    break;
                case StepKind::Term:
                    matched = true;
                    break;
                case StepKind::RuleAlt:
                case StepKind::RuleTermAlt:
                    if constexpr (std::is_enum_v<T>) {
                        // A fallback whose rule cannot start here goes on at
                        // once, as the attempt would after failing.
                        if (tables_.failsAtOnce(step->ruleIndex, static_cast<std::size_t>(current))) {
                            frame.at = byRows_ ? static_cast<int32_t>(step->altRow) : step->altState;
                            continue;
                        }
                    }
                    [[fallthrough]];
                default:
                    frame.savedPos = static_cast<uint32_t>(pos);
                    frame.call = static_cast<uint32_t>(step - tables_.steps.data());
                    frames_.push_back(Frame{step->ruleIndex, byRows_ ? static_cast<int32_t>(step->ruleRow) : 0,
                                            arena_.openRule(step->ruleTag), 0, 0});
                    top = &frames_.back();
                    continue;
                }
            }
            // The innermost rule has ended: hand its outcome outwards until a
            // rule goes on with a state of its own.
            for (;;) {
                const uint32_t slot = top->slot;
                frames_.pop_back();
                if (matched) {
                    arena_.closeRule(slot);
                } else {
                    arena_.cutBack(slot);
                }
                if (frames_.empty()) {
                    return Outcome{matched, pos};
                }
                top = &frames_.back();
                Frame& parent = *top;
                const Step<T>& call = tables_.steps[parent.call];
                if (!matched) {
                    if (call.kind == StepKind::RuleAlt || call.kind == StepKind::RuleTermAlt) {
                        // Again from the same token and node number; the
                        // farthest token stays where the attempt got to.
                        if (pos != parent.savedPos) {
                            // The attempt read from the token at savedPos,
                            // whose leaf was the first one the cut dropped.
                            tokens_.rewind(parent.savedPos, arena_.lastCutLeaf());
                            pos = parent.savedPos;
                        }
                        parent.at = byRows_ ? static_cast<int32_t>(call.altRow) : call.altState;
                        break;
                    }
                    continue;
                }
                if (call.kind == StepKind::RuleTerm || call.kind == StepKind::RuleTermAlt) {
                    continue;
                }
                parent.at = byRows_ ? static_cast<int32_t>(call.nextRow) : call.nextState;
                break;
            }
        }
    }

private:
    struct Frame {
        int32_t rule;
        int32_t at;        // the state, or its row (see run)
        uint32_t slot;     // the rule's node in the arena
        uint32_t savedPos; // where the pending sub-rule started
        uint32_t call;     // the sub-rule step that is running
    };

    int32_t stateOf(const Frame& frame) const {
        return byRows_ ? frame.at - static_cast<int32_t>(tables_.firstRow[static_cast<std::size_t>(frame.rule)])
                       : frame.at;
    }

    uint32_t rowOf(int32_t rule, int32_t state) const {
        const std::size_t rules = tables_.ruleCount();
        if (rule < 0 || static_cast<std::size_t>(rule) >= rules) {
            xGrammarIndexError(rule, rules);
        }
        const uint32_t first = tables_.firstRow[static_cast<std::size_t>(rule)];
        const uint32_t states = tables_.firstRow[static_cast<std::size_t>(rule) + 1] - first;
        if (state < 0 || static_cast<uint32_t>(state) >= states) {
            xGrammarIndexError(state, states);
        }
        return first + static_cast<uint32_t>(state);
    }

    // The first step of the frame's state that applies to a token of the
    // given type: a token step whose type equals it, or any other kind at
    // once.
    const Step<T>* choose(const Frame& frame, T type) const {
        if constexpr (std::is_enum_v<T>) {
            const auto ordinal = static_cast<std::size_t>(type);
            if (byRows_ && ordinal < tables_.tokenOrdinals) {
                const std::size_t row = static_cast<std::size_t>(frame.at);
                const int32_t at = tables_.applicable[row * tables_.tokenOrdinals + ordinal];
                return at < 0 ? nullptr : tables_.steps.data() + at;
            }
        }
        const uint32_t row = byRows_ ? static_cast<uint32_t>(frame.at) : rowOf(frame.rule, frame.at);
        if constexpr (std::is_enum_v<T>) {
            const auto ordinal = static_cast<std::size_t>(type);
            if (ordinal < tables_.tokenOrdinals) {
                const int32_t at = tables_.applicable[row * tables_.tokenOrdinals + ordinal];
                return at < 0 ? nullptr : tables_.steps.data() + at;
            }
        }
        const Step<T>* first = tables_.steps.data() + tables_.firstStep[row];
        const Step<T>* last = tables_.steps.data() + tables_.firstStep[row + 1];
        for (const Step<T>* step = first; step != last; ++step) {
            if (!isTokenStep(step->kind) || tables_.equal(type, step->tokenType)) {
                return step;
            }
        }
        return nullptr;
    }

    void resolveFar() {
        if constexpr (Tokens::kPlain) {
            // Positions are the running numbers and no token is simple: the
            // farthest token is the one after the last consumed at the
            // front, or the last token when the stream ends there.
            if (far_.position != kExternal && !tokens_.has(far_.position)) {
                far_.position = far_.position - 1;
            }
            return;
        }
        if (far_.pending) {
            far_ = Far{tokens_.has(far_.position) ? far_.position : far_.orElse, false, 0};
        }
    }

    int64_t farIndex() const { return far_.position == kExternal ? externalIndex_ : tokens_.index(far_.position); }
    bool farSimple() const { return far_.position == kExternal ? externalSimple_ : tokens_.simple(far_.position); }

    // Takes the token as a leaf and moves the farthest token on when it was
    // this one (the same running number).
    void consume(std::size_t pos, const char* step) {
        if constexpr (Tokens::kPlain) {
            // The farthest token is never before pos, so consuming it
            // moves it on by one.
            if (pos == far_.position) {
                ++far_.position;
            }
            arena_.addLeaf(tokens_.leafCode(pos), tokens_.leafData(pos));
            tokens_.release(pos + 1);
            return;
        }
        resolveFar();
        if (tokens_.simple(pos) || farSimple()) {
            simpleTokenStepError(step);
        }
        if (farIndex() == tokens_.index(pos)) {
            far_ = Far{pos + 1, true, far_.position};
        }
        arena_.addLeaf(tokens_.leafCode(pos), tokens_.leafData(pos));
        tokens_.release(pos + 1);
    }

    const GrammarTables<T, R>& tables_;
    Tokens& tokens_;
    Arena& arena_;
    common::ChunkedArray<Frame, 12> frames_;
    bool byRows_ = false;
    Far far_{0, false, 0};
    int64_t externalIndex_ = 0;
    bool externalSimple_ = false;
};

// The delivered tokens of a TokenStream, as the interpreter reads them. The
// stream keeps them all, so nothing needs making again.
template <class T>
class StreamTokens {
public:
    static constexpr bool kPlain = false;

    explicit StreamTokens(TokenStream<T>& stream) : stream_(stream) {}
    bool has(std::size_t pos) { return stream_.at(pos) != nullptr; }
    T type(std::size_t pos) const { return stream_.at(pos)->tokType; }
    int64_t index(std::size_t pos) const { return stream_.at(pos)->tokIndex; }
    bool simple(std::size_t pos) const { return stream_.at(pos)->isSimpleToken(); }
    uint16_t leafCode(std::size_t) const { return 0; }
    uint32_t leafData(std::size_t pos) const { return static_cast<uint32_t>(pos); }
    void release(std::size_t) {}
    void rewind(std::size_t, uint32_t) {}

private:
    TokenStream<T>& stream_;
};

} // namespace detail

} // namespace tarnwick::parsing::base
