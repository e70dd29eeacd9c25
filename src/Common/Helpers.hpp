#pragma once

#include <concepts>
#include <cstdint>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"

namespace tarnwick::common {

// x - y * floor(x / y), every step rounded to 32 bits: the map geometry
// depends on these exact roundings, so the result can land on y itself
// (modFrac(-1e-10f, 360) == 360) or just below zero. y == 0, a NaN and an
// infinite x give NaN; (-0, 360) keeps its negative zero.
float modFrac(float x, float y);

// Floored modulo: the result has the sign of y or is 0. y == 0 throws
// FatalError.
template <std::integral T>
T modIntegral(T x, T y) {
    if (y == 0) {
        throw FatalError("modIntegral: divide by zero");
    }
    if constexpr (std::is_signed_v<T>) {
        // The quotient of the most negative value by -1 does not fit; every
        // value is a multiple of -1 anyway.
        if (y == -1) {
            return 0;
        }
    }
    T r = static_cast<T>(x % y);
    if constexpr (std::is_signed_v<T>) {
        if (r != 0 && ((r < 0) != (y < 0))) {
            r = static_cast<T>(r + y);
        }
    }
    return r;
}

// The number of elements of list, counted no further than n; a negative n
// counts them all. Stops after n elements, so list may be endless.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
template <std::ranges::input_range Range>
int32_t lengthUpTo(int32_t n, Range&& list) {
    int32_t count = 0;
    for (auto it = std::ranges::begin(list); it != std::ranges::end(list); ++it) {
        if (count == n) {
            break;
        }
        ++count;
    }
    return count;
}

// Pieces of n bytes each, the last one shorter when the bytes run out; no
// pieces for no bytes. A size below 1 throws FatalError, since it would
// never get through the bytes.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
std::vector<std::string> chunkBytes(int32_t n, std::string_view bytes);

// Completes pairs sorted by ascending key so that every key from the first to
// the last occurs: a key in a gap is paired with fallback. A pair whose next
// key is equal or smaller is dropped; the last pair is always kept.
// range(lo, hi) lists the keys from lo to hi inclusive (none when hi < lo);
// pred(k) is the key before k.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
template <class K, class V, class RangeFn, class PredFn>
std::vector<std::pair<K, V>> fillKeyGaps(RangeFn range, PredFn pred, const V& fallback,
                                         const std::vector<std::pair<K, V>>& pairs) {
    std::vector<std::pair<K, V>> out;
    if (pairs.empty()) {
        return out;
    }
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        bool first = true;
        for (const K& key : range(pairs[i].first, pred(pairs[i + 1].first))) {
            out.emplace_back(key, first ? pairs[i].second : fallback);
            first = false;
        }
    }
    out.push_back(pairs.back());
    return out;
}

// Applies f from x until a value is its own image under f (by eq). Does not
// end when f reaches no such value.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
template <class T, class Eq, class F>
T untilFixed(Eq eq, F f, T x) {
    for (;;) {
        T y = f(x);
        if (eq(y, x)) {
            return x;
        }
        x = std::move(y);
    }
}

// A renderer: puts t, padded on the left with c to a width of w elements, in
// front of the text that follows. A t of w or more elements is not padded.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
template <class CharT>
auto padLeft(CharT c, int32_t w, std::type_identity_t<std::basic_string_view<CharT>> t) {
    const int32_t m = lengthUpTo(w, t);
    std::basic_string<CharT> padded(m < w ? static_cast<std::size_t>(w - m) : 0, c);
    padded.append(t);
    return [padded = std::move(padded)](std::basic_string_view<CharT> following) {
        std::basic_string<CharT> out = padded;
        out.append(following);
        return out;
    };
}

// A renderer: t, then the padding of padLeft, in front of the text that follows.
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
template <class CharT>
auto padRight(CharT c, int32_t w, std::type_identity_t<std::basic_string_view<CharT>> t) {
    const int32_t m = lengthUpTo(w, t);
    std::basic_string<CharT> padded(t);
    padded.append(m < w ? static_cast<std::size_t>(w - m) : 0, c);
    return [padded = std::move(padded)](std::basic_string_view<CharT> following) {
        std::basic_string<CharT> out = padded;
        out.append(following);
        return out;
    };
}

// The text without one leading "+".
// Not called by the run: one of Common's helpers, exercised by tests/Common/HelpersTest.cpp.
std::u32string dropLeadingPlus(std::u32string_view text);

} // namespace tarnwick::common
