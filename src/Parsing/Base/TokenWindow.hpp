#pragma once

// The kept tokens of a text as the grammar interpreter reads them: made only
// as far as it asks, each stored as its type and offset, and dropped once
// the parse has moved past it. A fallback that goes back to a dropped token
// names the offset where that token starts, and the tokens are made again
// from there: tokenizing is a function of the text from a token's start, so
// they come out the same. The parse thus holds a few tokens at a time,
// whatever the length of the text.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/TextPositions.hpp"
#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

template <class L>
class TokenWindow {
public:
    using T = typename L::Token;
    // Positions are the tokens' running numbers, and none is simple.
    static constexpr bool kPlain = true;

    explicit TokenWindow(std::string_view text) : text_(text) {
        if (text.size() >= std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("text too long to tokenize");
        }
    }

    bool has(std::size_t pos) {
        while (base_ + types_.size() <= pos) {
            if (done_) {
                return false;
            }
            lexNext();
        }
        return true;
    }
    T type(std::size_t pos) const { return static_cast<T>(types_[pos - base_]); }
    uint32_t offset(std::size_t pos) const { return offsets_[pos - base_]; }
    // Positions stand for the tokens' running numbers: both only grow.
    int64_t index(std::size_t pos) const { return static_cast<int64_t>(pos); }
    bool simple(std::size_t) const { return false; }
    uint8_t leafCode(std::size_t pos) const { return types_[pos - base_]; }
    uint32_t leafData(std::size_t pos) const { return offset(pos); }

    // Tokens before pos will not be read again but through rewind.
    void release(std::size_t pos) {
        const std::size_t done = pos - base_;
        if (done >= kKeep) {
            types_.erase(types_.begin(), types_.begin() + static_cast<std::ptrdiff_t>(done));
            offsets_.erase(offsets_.begin(), offsets_.begin() + static_cast<std::ptrdiff_t>(done));
            base_ = pos;
        }
    }
    // Back to the token at pos, which starts at `start`.
    void rewind(std::size_t pos, uint32_t start) {
        if (pos >= base_) {
            return;
        }
        base_ = pos;
        types_.clear();
        offsets_.clear();
        next_ = start;
        done_ = false;
    }

private:
    static constexpr std::size_t kKeep = 4096;

    // Raw tokens up to and including the next kept one, or to the end.
    void lexNext() {
        const char* begin = text_.data();
        const char* end = begin + text_.size();
        const char* at = begin + next_;
        for (;;) {
            if (at == end) {
                push(L::eof, text_.size());
                done_ = true;
                return;
            }
            const RawMatch<T> match = L::scan(at, end);
            if (match.length == 0) {
                const LineColumn where = TextPositions(text_).at(static_cast<std::size_t>(at - begin));
                errorNoTokenMatch(where.line, where.column);
            }
            if (!L::skipped(match.type)) {
                push(L::retype(match.type, std::string_view(at, match.length)), static_cast<std::size_t>(at - begin));
                next_ = static_cast<uint32_t>(at - begin + static_cast<std::ptrdiff_t>(match.length));
                return;
            }
            at += match.length;
        }
    }

    void push(T type, std::size_t offset) {
        types_.push_back(static_cast<uint8_t>(type));
        offsets_.push_back(static_cast<uint32_t>(offset));
    }

    std::string_view text_;
    std::size_t base_ = 0; // position of the first token held
    std::vector<uint8_t> types_;
    std::vector<uint32_t> offsets_;
    uint32_t next_ = 0; // where lexing goes on
    bool done_ = false;
};

} // namespace tarnwick::parsing::base
