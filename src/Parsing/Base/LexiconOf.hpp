#pragma once

// The Lexicon of a language's traits class, its functions compiled against
// the traits.

#include <cstddef>
#include <string_view>

#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/TokenWindow.hpp"

namespace tarnwick::parsing::base {

template <class L>
std::size_t measureToken(const char* at, const char* end) {
    return at == end ? 0 : L::scan(at, end).length;
}

// The parse's own lexing, run to the end of the text.
template <class L>
std::size_t countKeptTokens(std::string_view text) {
    TokenWindow<L> tokens(text);
    std::size_t pos = 0;
    while (tokens.has(pos)) {
        tokens.release(++pos);
    }
    return pos;
}

template <class L>
const Lexicon<typename L::Token>& lexiconOf() {
    static const Lexicon<typename L::Token> lexicon{&L::scan,          &L::skipped, &L::retype, L::eof,
                                                    &measureToken<L>, &countKeptTokens<L>};
    return lexicon;
}

} // namespace tarnwick::parsing::base
