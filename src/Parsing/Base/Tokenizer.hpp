#pragma once

// The tokenizer: ordered first-match matchers over a text, raw tokens made on
// demand, skipped tokens attached to the next kept token as its prefix, and
// a post-processor over every delivered token. This is the general form,
// with matchers and callbacks of any kind, over code points; the two
// languages run the same steps over bytes with their scanners (TokenWindow
// for the parse, RecordLexer for token records).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Parsing/Base/LineColumn.hpp"
#include "Parsing/Base/Token.hpp"

namespace tarnwick::parsing::base {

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
// Not called by the run; a Parsing/Base failure, tested in tests/Parsing/Base/ParserTest.cpp.
[[noreturn]] void errorNegativeTokenLength(int32_t line, int32_t column, int32_t length);

// Tokens on demand, with a memo of what was read. Addresses handed out by
// `at` stay valid for the life of the stream.
// Not called by the run; a Parsing/Base class, tested in tests/Parsing/Base/ParserTest.cpp.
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
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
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

// The text a match takes from the front of rest: all of rest when the
// length is larger. A negative length would make no progress and tokenize
// forever, so it is refused.
template <class T>
TextView matchedImage(const TokenMatch<T>& match, TextView rest, int32_t line, int32_t column) {
    if (match.length < 0) {
        errorNegativeTokenLength(line, column, match.length);
    }
    return rest.substr(0, static_cast<std::size_t>(match.length));
}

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
        const TextView image = matchedImage(*match, rest, line_, column_);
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
// Not called by the run (both lexSlices); Parsing/Base operations, tested in tests/Parsing/Base/ParserTest.cpp.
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
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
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
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T>
TokenStream<T> lexTokens(std::type_identity_t<std::function<bool(const Token<T>&)>> skip,
                         std::type_identity_t<std::function<Token<T>(Token<T>)>> post, T eofType,
                         std::type_identity_t<std::vector<TokenMatcher<T>>> matchers, Text text) {
    return detail::lexSingleText<T>(std::move(skip), std::move(post), eofType, std::move(matchers), std::move(text),
                                    false);
}

// As lexTokens, but a position that no matcher accepts ends the sequence
// with the end-of-input token there instead of failing.
// Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
template <class T>
TokenStream<T> lexTokensLenient(std::type_identity_t<std::function<bool(const Token<T>&)>> skip,
                                std::type_identity_t<std::function<Token<T>(Token<T>)>> post, T eofType,
                                std::type_identity_t<std::vector<TokenMatcher<T>>> matchers, Text text) {
    return detail::lexSingleText<T>(std::move(skip), std::move(post), eofType, std::move(matchers), std::move(text),
                                    true);
}

} // namespace tarnwick::parsing::base
