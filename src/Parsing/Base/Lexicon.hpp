#pragma once

// What the parse needs of a language to read its text as bytes (UTF-8, or
// packed code points): a scanner that gives the type and byte length of the
// token at a place, as the language's ordered matchers would (length 0 where
// none matches), its skip test, its re-typing of kept tokens and the type of
// the end-of-input token.
//
// A language describes itself twice: as a traits class with static members
// (Token, scan, skipped, retype, eof) that the parse is compiled against, so
// that the scanner is called directly, and as a Lexicon of the same
// functions (LexiconOf.hpp), which the finished tree keeps to measure and
// re-read tokens.

#include <cstddef>
#include <string_view>

namespace tarnwick::parsing::base {

template <class T>
struct RawMatch {
    T type;
    std::size_t length; // bytes; 0: no match
};

template <class T>
struct Lexicon {
    RawMatch<T> (*scan)(const char* at, const char* end);
    bool (*skipped)(T type);
    T (*retype)(T type, std::string_view image);
    T eofType;
    // The byte length of the token at `at` (0 at the end of the text).
    std::size_t (*measure)(const char* at, const char* end);
    // How many tokens a text delivers, made as the parse makes them.
    std::size_t (*countTokens)(std::string_view text);
};

} // namespace tarnwick::parsing::base
