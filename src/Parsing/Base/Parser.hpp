#pragma once

// The tokenizer (ordered first-match matchers, tokens made on demand) and
// its sliced variant, the interpreter of grammar state tables, and the parse
// driver with its syntax error.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/Definitions.hpp"

namespace tarnwick::parsing::base {

// ---------------------------------------------------------------------------
// Tokenizer

template <class T>
struct TokenMatch {
    T type;
    int32_t length; // 0: no match
};

// Called with (state, count, rest); the tokenizer passes 0, 0, which are the
// matcher's own starting values.
template <class T>
using TokenMatcher = std::function<TokenMatch<T>(int32_t state, int32_t count, TextView rest)>;

// A text together with the matchers that tokenize it.
template <class T>
struct Slice {
    std::vector<TokenMatcher<T>> sliceMatchers;
    Text sliceText;
};

// Sources hand out the next element when asked, std::nullopt when there is
// none left; nothing is made before it is asked for.
template <class T>
using SliceSource = std::function<std::optional<Slice<T>>()>;
template <class T>
using TokenSource = std::function<std::optional<Token<T>>()>;

[[noreturn]] void errorNoTokenMatch(int32_t line, int32_t column);
[[noreturn]] void errorNegativeTokenLength(int32_t line, int32_t column, int32_t length);

// Tokens on demand, with a memo of what was read. Addresses handed out by
// `at` stay valid for the life of the stream.
template <class T>
class TokenStream {
public:
    explicit TokenStream(TokenSource<T> source) : source_(std::move(source)) {}

    // The token at `position`, matching only as far as needed to make it;
    // nullptr past the end. A position that no matcher accepts raises
    // "No token match" once the match reaches it.
    const Token<T>* at(std::size_t position) {
        while (memo_.size() <= position && source_) {
            std::optional<Token<T>> next = source_();
            if (!next) {
                source_ = nullptr; // frees the text and the matchers
                break;
            }
            memo_.push_back(std::move(*next));
        }
        return position < memo_.size() ? &memo_[position] : nullptr;
    }

    std::vector<Token<T>> all() {
        at(std::numeric_limits<std::size_t>::max());
        return std::vector<Token<T>>(memo_.begin(), memo_.end());
    }

private:
    TokenSource<T> source_;
    std::deque<Token<T>> memo_; // a deque keeps element addresses when it grows
};

// The first result in list order whose length is not 0; the matchers after
// it are not called.
template <class T>
std::optional<TokenMatch<T>> findFirstMatch(const std::vector<TokenMatcher<T>>& matchers, TextView rest) {
    for (const TokenMatcher<T>& matcher : matchers) {
        const TokenMatch<T> result = matcher(0, 0, rest);
        if (result.length != 0) {
            return result;
        }
    }
    return std::nullopt;
}

namespace detail {

// Raw tokens (SimpleTokens) of a run of slices, the end-of-input token last.
// Line, column and index run on across slices. Lenient: where nothing
// matches, the end-of-input token ends the run instead of the error.
template <class T>
class SliceLexer {
public:
    SliceLexer(T eofType, int32_t line, int32_t column, int32_t index, SliceSource<T> slices, bool lenient)
        : eofType_(eofType), line_(line), column_(column), index_(index), slices_(std::move(slices)),
          lenient_(lenient) {}

    std::optional<Token<T>> operator()() {
        if (done_) {
            return std::nullopt;
        }
        while (offset_ == text_.size()) {
            std::optional<Slice<T>> slice = slices_ ? slices_() : std::nullopt;
            if (!slice) {
                return endOfInput();
            }
            matchers_ = std::move(slice->sliceMatchers);
            text_ = std::move(slice->sliceText);
            offset_ = 0;
        }
        const TextView rest = TextView(text_).substr(offset_);
        const std::optional<TokenMatch<T>> match = findFirstMatch(matchers_, rest);
        if (!match) {
            if (lenient_) {
                return endOfInput();
            }
            errorNoTokenMatch(line_, column_);
        }
        // A negative length would make no progress and tokenize forever.
        if (match->length < 0) {
            errorNegativeTokenLength(line_, column_, match->length);
        }
        const TextView image = rest.substr(0, static_cast<std::size_t>(match->length));
        Token<T> token = makeSimpleToken(match->type, Text(image), line_, column_, index_);
        const LineColumn next = advanceLineColumn(line_, column_, image);
        line_ = next.line;
        column_ = next.column;
        index_ = static_cast<int32_t>(static_cast<uint32_t>(index_) + 1u);
        offset_ += image.size();
        return token;
    }

private:
    Token<T> endOfInput() {
        done_ = true;
        matchers_.clear();
        text_.clear();
        return makeSimpleToken(eofType_, Text(), line_, column_, index_);
    }

    T eofType_;
    int32_t line_;
    int32_t column_;
    int32_t index_;
    SliceSource<T> slices_;
    bool lenient_;
    bool done_ = false;
    std::vector<TokenMatcher<T>> matchers_;
    Text text_;
    std::size_t offset_ = 0; // an offset, not a view: moving the lexer may move the text
};

template <class T>
SliceSource<T> sliceList(std::vector<Slice<T>> slices) {
    return [slices = std::move(slices), next = std::size_t{0}]() mutable -> std::optional<Slice<T>> {
        if (next == slices.size()) {
            return std::nullopt;
        }
        return std::move(slices[next++]);
    };
}

} // namespace detail

// The tokenizer core: the raw tokens of the slices in order, then the
// end-of-input token. Slices are asked for one at a time, only once the text
// of the previous one has been tokenized.
template <class T>
TokenSource<T> lexSlices(T eofType, int32_t line, int32_t column, int32_t index,
                         std::type_identity_t<SliceSource<T>> slices) {
    return detail::SliceLexer<T>(eofType, line, column, index, std::move(slices), false);
}

template <class T>
TokenSource<T> lexSlices(T eofType, int32_t line, int32_t column, int32_t index,
                         std::type_identity_t<std::vector<Slice<T>>> slices) {
    return lexSlices<T>(eofType, line, column, index, detail::sliceList(std::move(slices)));
}

// Turns raw tokens into delivered ones: every kept token becomes a Token whose
// prefix holds the skipped tokens since the previous kept one. Skipped tokens
// after the last kept token are dropped.
template <class T>
TokenSource<T> attachSkipped(std::type_identity_t<std::function<bool(const Token<T>&)>> skip, TokenSource<T> raw) {
    return [skip = std::move(skip), raw = std::move(raw),
            pending = std::vector<Token<T>>()]() mutable -> std::optional<Token<T>> {
        while (std::optional<Token<T>> token = raw()) {
            if (skip(*token)) {
                pending.push_back(std::move(*token));
                continue;
            }
            token->prefix = std::move(pending);
            pending.clear();
            return token;
        }
        return std::nullopt;
    };
}

namespace detail {

template <class T>
TokenStream<T> deliverTokens(std::function<bool(const Token<T>&)> skip, std::function<Token<T>(Token<T>)> post,
                             TokenSource<T> raw) {
    return TokenStream<T>([post = std::move(post), delivered = attachSkipped<T>(std::move(skip), std::move(raw))]()
                              -> std::optional<Token<T>> {
        std::optional<Token<T>> token = delivered();
        if (!token) {
            return std::nullopt;
        }
        return post(std::move(*token));
    });
}

template <class T>
TokenStream<T> lexSingleText(std::function<bool(const Token<T>&)> skip, std::function<Token<T>(Token<T>)> post,
                             T eofType, std::vector<TokenMatcher<T>> matchers, Text text, bool lenient) {
    std::vector<Slice<T>> slices;
    slices.push_back(Slice<T>{std::move(matchers), std::move(text)});
    return deliverTokens<T>(std::move(skip), std::move(post),
                            SliceLexer<T>(eofType, 1, 1, 0, sliceList(std::move(slices)), lenient));
}

} // namespace detail

// Tokenizes the text from line 1, column 1, index 0. The end-of-input token
// comes last unless the skip predicate holds for it.
template <class T>
TokenStream<T> lexTokens(std::type_identity_t<std::function<bool(const Token<T>&)>> skip,
                         std::type_identity_t<std::function<Token<T>(Token<T>)>> post, T eofType,
                         std::type_identity_t<std::vector<TokenMatcher<T>>> matchers, Text text) {
    return detail::lexSingleText<T>(std::move(skip), std::move(post), eofType, std::move(matchers), std::move(text),
                                    false);
}

// As lexTokens, but a position that no matcher accepts ends the sequence
// with the end-of-input token there instead of failing.
template <class T>
TokenStream<T> lexTokensLenient(std::type_identity_t<std::function<bool(const Token<T>&)>> skip,
                                std::type_identity_t<std::function<Token<T>(Token<T>)>> post, T eofType,
                                std::type_identity_t<std::vector<TokenMatcher<T>>> matchers, Text text) {
    return detail::lexSingleText<T>(std::move(skip), std::move(post), eofType, std::move(matchers), std::move(text),
                                    true);
}

// ---------------------------------------------------------------------------
// Sliced tokenizer

// The length of the slice that the matcher recognises at the front of the
// rest, 0 for none. Called with (state, count, rest) like a TokenMatcher; the
// tokenizer passes 0, 0.
using SliceMatcher = std::function<int32_t(int32_t state, int32_t count, TextView rest)>;

// A slice matcher and the token matchers of the slices it cuts.
template <class T>
struct SliceRule {
    SliceMatcher sliceMatcher;
    std::vector<TokenMatcher<T>> tokenMatchers;
};

[[noreturn]] void errorNoSliceTokenMatch(int32_t line, int32_t column);
[[noreturn]] void errorNegativeSliceLength(int32_t line, int32_t column, int32_t length);

namespace detail {

template <class T>
struct SliceCut {
    int32_t length;
    const SliceRule<T>* rule;
};

// The first rule in list order whose matcher answers a length other than 0;
// the rules after it are not called.
template <class T>
std::optional<SliceCut<T>> findFirstSlice(const std::vector<SliceRule<T>>& rules, TextView rest) {
    for (const SliceRule<T>& rule : rules) {
        const int32_t length = rule.sliceMatcher(0, 0, rest);
        if (length != 0) {
            return SliceCut<T>{length, &rule};
        }
    }
    return std::nullopt;
}

// Cuts the next slice each time it is asked, keeping the position of the cut
// in the whole text for its error.
template <class T>
SliceSource<T> sliceLoop(int32_t line, int32_t column, std::vector<SliceRule<T>> rules, Text text) {
    return [line, column, rules = std::move(rules), text = std::move(text),
            offset = std::size_t{0}]() mutable -> std::optional<Slice<T>> {
        if (offset == text.size()) {
            return std::nullopt;
        }
        const TextView rest = TextView(text).substr(offset);
        const std::optional<SliceCut<T>> cut = findFirstSlice(rules, rest);
        if (!cut) {
            errorNoSliceTokenMatch(line, column);
        }
        // A negative length would cut nothing and never end.
        if (cut->length < 0) {
            errorNegativeSliceLength(line, column, cut->length);
        }
        const TextView cutText = rest.substr(0, static_cast<std::size_t>(cut->length));
        const LineColumn next = advanceLineColumn(line, column, cutText);
        line = next.line;
        column = next.column;
        offset += cutText.size();
        return Slice<T>{cut->rule->tokenMatchers, Text(cutText)};
    };
}

} // namespace detail

// As lexTokens, but the text is first cut into slices by the first rule that
// recognises the next stretch, and each slice is tokenized with that rule's
// matchers. Slices are cut only as the tokens are asked for.
template <class T>
TokenStream<T> lexTokensSliced(std::type_identity_t<std::function<bool(const Token<T>&)>> skip,
                               std::type_identity_t<std::function<Token<T>(Token<T>)>> post, T eofType,
                               std::type_identity_t<std::vector<SliceRule<T>>> rules, Text text) {
    // Without rules nothing is cut, whatever the text holds.
    SliceSource<T> slices = rules.empty() ? detail::sliceList<T>({})
                                          : detail::sliceLoop<T>(1, 1, std::move(rules), std::move(text));
    return detail::deliverTokens<T>(std::move(skip), std::move(post),
                                    lexSlices<T>(eofType, 1, 1, 0, std::move(slices)));
}

// ---------------------------------------------------------------------------
// Grammar interpreter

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

template <class T, class R>
using XItem = std::variant<XToken<T>, XRule<R>, XRuleAlt<R>, XTerm, XTokenTerm<T>, XRuleTerm<R>, XRuleTermAlt<R>, XNext>;

// [rule ordinal][state][alternative]
template <class T, class R>
using XGrammar = std::vector<std::vector<std::vector<XItem<T, R>>>>;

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

// Rules nested deeper than this end the parse with an error instead of
// exhausting the stack; real texts nest a handful of levels.
inline constexpr int32_t kMaxRuleNesting = 4000;

[[noreturn]] void xGrammarInternalError(int32_t ruleIndex, int32_t state);
[[noreturn]] void xGrammarIndexError(int64_t index, std::size_t length);
[[noreturn]] void ruleNestingError(int32_t line, int32_t column);
[[noreturn]] void simpleTokenStepError(const char* step);
[[noreturn]] void errorNoRuleMatchAt(int32_t line, int32_t column);
[[noreturn]] void emptyTokenListError();

template <class T>
[[noreturn]] void errorNoRuleMatch(const Token<T>& token) {
    errorNoRuleMatchAt(token.tokLine, token.tokColumn);
}

// The first alternative that applies to a token of the given type: a token
// item whose type equals it, or any other kind at once.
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

template <class T, class R>
class Parser;

namespace detail {

template <class T, class R>
struct GrammarTables {
    std::function<bool(T, T)> equal;
    std::function<int32_t(R)> ordinal;
    XGrammar<T, R> grammar;
};

// One parse over one token stream. Each rule runs its states in a loop; only
// a sub-rule takes a new stack frame, so a rule repeating over a million items
// does not nest, and nesting is bounded by kMaxRuleNesting.
template <class T, class R>
class ParseRun {
public:
    // The farthest token is carried lazily: after its own token is consumed,
    // it becomes the token after that one, which is only made when it is
    // needed, so the tokenizer never runs ahead of the parse.
    struct Far {
        const Token<T>* token;   // the token, or nullptr while it is still pending
        std::size_t pending;     // the stream position of the pending token...
        const Token<T>* orElse;  // ...or this token when the stream ends before it
    };

    struct Outcome {
        bool matched;
        std::size_t rest;
        Far far;
        int32_t next;
    };

    ParseRun(const GrammarTables<T, R>& tables, TokenStream<T>& tokens) : tables_(tables), tokens_(tokens) {}

    static Far farAt(const Token<T>* token) { return Far{token, 0, nullptr}; }

    const Token<T>& resolve(Far& far) {
        if (far.token == nullptr) {
            const Token<T>* next = tokens_.at(far.pending);
            far.token = next != nullptr ? next : far.orElse;
        }
        return *far.token;
    }

    // Runs `rule` from state 0; on success appends its NRule to `into`.
    Outcome runRule(R rule, std::size_t pos, int32_t n, Far far, int32_t depth, std::vector<ParseTree<T, R>>& into) {
        const int32_t ruleIndex = tables_.ordinal(rule);
        if (depth > kMaxRuleNesting) {
            nestingTooDeep(ruleIndex, pos);
        }
        std::vector<ParseTree<T, R>> children;
        int32_t state = 0;
        for (;;) {
            const Token<T>* token = tokens_.at(pos);
            if (token == nullptr) {
                xGrammarInternalError(ruleIndex, state);
            }
            const XItem<T, R>* item = findApplicableAlt(alternatives(ruleIndex, state), token->tokType, tables_.equal);
            if (item == nullptr) {
                return failed(far);
            }
            if (const auto* x = std::get_if<XToken<T>>(item)) {
                consume(token, pos, far, "matchPartWithMatchedToken", n, children);
                pos += 1;
                n = increment(n);
                state = x->nextState;
                continue;
            }
            if (std::holds_alternative<XTokenTerm<T>>(*item)) {
                consume(token, pos, far, "endMatchWithMatchedToken", n, children);
                return finish(rule, std::move(children), pos + 1, increment(n), far, into);
            }
            if (std::holds_alternative<XTerm>(*item)) {
                return finish(rule, std::move(children), pos, n, far, into);
            }
            if (const auto* x = std::get_if<XNext>(item)) {
                state = x->nextState;
                continue;
            }
            // The four rule items share one call site, which keeps this
            // frame, taken once per nesting level, small.
            const SubRule sub = subRule(*item);
            const Outcome outcome = runRule(sub.rule, pos, n, far, depth + 1, children);
            far = outcome.far;
            if (!outcome.matched) {
                if (!sub.fallsBack) {
                    return failed(far);
                }
                // Retry from the same token and node number; the farthest
                // token stays where the attempt got to.
                state = sub.altState;
                continue;
            }
            pos = outcome.rest;
            n = outcome.next;
            if (sub.ends) {
                return finish(rule, std::move(children), pos, n, far, into);
            }
            state = sub.nextState;
        }
    }

    // The whole-text entry of the driver: starts at the first token, which is
    // also the farthest token so far. The farthest token is only made when the
    // parse fails, so a successful parse reads no token beyond the last one
    // it consumed.
    static std::optional<ParseTree<T, R>> parseText(const std::function<TokenStream<T>(Text)>& tokenizer,
                                                    const Parser<T, R>& parser, Text text, bool raise) {
        TokenStream<T> tokens = tokenizer(std::move(text));
        const Token<T>* first = tokens.at(0);
        if (first == nullptr) {
            emptyTokenListError();
        }
        ParseRun run(*parser.tables_, tokens);
        std::vector<ParseTree<T, R>> into;
        Outcome outcome = run.runRule(parser.rule_, 0, 0, farAt(first), 1, into);
        if (!outcome.matched) {
            if (raise) {
                errorNoRuleMatch(run.resolve(outcome.far));
            }
            return std::nullopt;
        }
        return std::move(into.front());
    }

private:
    struct SubRule {
        R rule;
        int32_t nextState;
        int32_t altState;
        bool ends;      // XRuleTerm, XRuleTermAlt
        bool fallsBack; // XRuleAlt, XRuleTermAlt
    };

    static SubRule subRule(const XItem<T, R>& item) {
        if (const auto* x = std::get_if<XRule<R>>(&item)) {
            return SubRule{x->rule, x->nextState, 0, false, false};
        }
        if (const auto* x = std::get_if<XRuleAlt<R>>(&item)) {
            return SubRule{x->rule, x->nextState, x->altState, false, true};
        }
        if (const auto* x = std::get_if<XRuleTerm<R>>(&item)) {
            return SubRule{x->rule, 0, 0, true, false};
        }
        const auto& x = std::get<XRuleTermAlt<R>>(item);
        return SubRule{x.rule, 0, x.altState, true, true};
    }

    static int32_t increment(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u); }

    // A failed rule parser reports next node number 1: its states gave 0 and
    // the rule adds one, as for a match. Nothing reads it.
    static Outcome failed(Far far) { return Outcome{false, 0, far, 1}; }

    static Outcome finish(R rule, std::vector<ParseTree<T, R>>&& children, std::size_t pos, int32_t n, Far far,
                          std::vector<ParseTree<T, R>>& into) {
        into.emplace_back(NRule<T, R>{rule, std::move(children), n});
        return Outcome{true, pos, far, increment(n)};
    }

    const std::vector<XItem<T, R>>& alternatives(int32_t ruleIndex, int32_t state) const {
        const XGrammar<T, R>& grammar = tables_.grammar;
        if (ruleIndex < 0 || static_cast<std::size_t>(ruleIndex) >= grammar.size()) {
            xGrammarIndexError(ruleIndex, grammar.size());
        }
        const auto& states = grammar[static_cast<std::size_t>(ruleIndex)];
        if (state < 0 || static_cast<std::size_t>(state) >= states.size()) {
            xGrammarIndexError(state, states.size());
        }
        return states[static_cast<std::size_t>(state)];
    }

    // Takes the token as a leaf numbered n and moves the farthest token on
    // when it was this one.
    void consume(const Token<T>* token, std::size_t pos, Far& far, const char* step, int32_t n,
                 std::vector<ParseTree<T, R>>& children) {
        const Token<T>& farthest = resolve(far);
        if (token->isSimpleToken() || farthest.isSimpleToken()) {
            simpleTokenStepError(step);
        }
        if (farthest.tokIndex == token->tokIndex) {
            far = Far{nullptr, pos + 1, &farthest};
        }
        children.emplace_back(NToken<T, R>{*token, n});
    }

    [[noreturn]] void nestingTooDeep(int32_t ruleIndex, std::size_t pos) {
        const Token<T>* token = tokens_.at(pos);
        if (token == nullptr) {
            xGrammarInternalError(ruleIndex, 0);
        }
        ruleNestingError(token->tokLine, token->tokColumn);
    }

    const GrammarTables<T, R>& tables_;
    TokenStream<T>& tokens_;
};

} // namespace detail

// A parser of one rule of a grammar: a deterministic, committed-choice
// descent that backtracks only at XRuleAlt and XRuleTermAlt. Nodes are
// numbered in post order from the first node number.
template <class T, class R>
class Parser {
public:
    NodeMatchNodeResult<T, R> operator()(TokenStream<T>& tokens, std::size_t position, int32_t firstNodeNumber,
                                         const Token<T>& farthest) const {
        detail::ParseRun<T, R> run(*tables_, tokens);
        std::vector<ParseTree<T, R>> into;
        typename detail::ParseRun<T, R>::Outcome outcome =
            run.runRule(rule_, position, firstNodeNumber, run.farAt(&farthest), 1, into);
        Token<T> far = run.resolve(outcome.far);
        if (!outcome.matched) {
            return NodeMatchNodeResult<T, R>{std::nullopt, 0, std::move(far), outcome.next};
        }
        return NodeMatchNodeResult<T, R>{std::move(into.front()), outcome.rest, std::move(far), outcome.next};
    }

    // The parser of another rule of the same grammar.
    Parser parseRuleNode(R rule) const { return Parser(tables_, rule); }

private:
    Parser(std::shared_ptr<const detail::GrammarTables<T, R>> tables, R rule) : tables_(std::move(tables)), rule_(rule) {}

    template <class T2, class R2>
    friend Parser<T2, R2> parseWithXGrammar(std::type_identity_t<std::function<bool(T2, T2)>>,
                                            std::type_identity_t<std::function<int32_t(R2)>>, XGrammar<T2, R2>, R2);
    friend class detail::ParseRun<T, R>;

    std::shared_ptr<const detail::GrammarTables<T, R>> tables_;
    R rule_;
};

// `equal` compares token types (current token's first), `ordinal` gives a
// rule's index into the grammar. The tables are not checked: a bad state or
// rule index fails when it is reached.
template <class T, class R>
Parser<T, R> parseWithXGrammar(std::type_identity_t<std::function<bool(T, T)>> equal,
                               std::type_identity_t<std::function<int32_t(R)>> ordinal, XGrammar<T, R> grammar,
                               R startRule) {
    return Parser<T, R>(std::make_shared<const detail::GrammarTables<T, R>>(detail::GrammarTables<T, R>{
                            std::move(equal), std::move(ordinal), std::move(grammar)}),
                        startRule);
}

// ---------------------------------------------------------------------------
// Parse driver

template <class T, class R>
ParseTree<T, R> parseTokens(const std::type_identity_t<std::function<TokenStream<T>(Text)>>& tokenizer,
                            const Parser<T, R>& parser, Text text) {
    return *detail::ParseRun<T, R>::parseText(tokenizer, parser, std::move(text), true);
}

template <class T, class R>
std::optional<ParseTree<T, R>> parseTokensMaybe(const std::type_identity_t<std::function<TokenStream<T>(Text)>>& tokenizer,
                                                const Parser<T, R>& parser, Text text) {
    return detail::ParseRun<T, R>::parseText(tokenizer, parser, std::move(text), false);
}

// A rule parsed as the last child of the current rule.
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
