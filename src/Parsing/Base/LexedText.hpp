#pragma once

// A text together with its token table, for token dumps of a language.

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "Parsing/Base/TokenTable.hpp"

namespace tarnwick::parsing::base {

template <class T>
class LexedText {
public:
    LexedText(Text text, const Lexicon<T>& lexicon, bool lenient)
        : text_(std::make_unique<Text>(std::move(text))), table_(std::make_unique<TokenTable<T>>(*text_, lexicon, lenient)) {}

    // Every delivered token as records; lexing errors surface here.
    std::vector<Token<T>> all() { return table_->all(); }

    // How many tokens the text delivers, without making records.
    std::size_t count() {
        table_->has(std::numeric_limits<std::size_t>::max() - 1);
        return table_->delivered();
    }

    TokenTable<T>& table() { return *table_; }

private:
    std::unique_ptr<Text> text_;
    std::unique_ptr<TokenTable<T>> table_;
};

} // namespace tarnwick::parsing::base
