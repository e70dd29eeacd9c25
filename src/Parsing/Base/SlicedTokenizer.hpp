#pragma once

// The sliced tokenizer: the text is first cut into slices by ordered slice
// rules, and each slice is tokenized with its rule's own matchers, while
// line, column and index run on across the cuts.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/ParserTest.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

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

} // namespace tarnwick::parsing::base
