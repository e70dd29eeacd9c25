#pragma once

// The kept tokens of a text as the grammar interpreter reads them: made in
// small batches just ahead of the parse, each stored as its type and offset,
// and dropped once the parse has moved past it. A text that stops matching
// is made up to that place; the error is raised only when the parse asks for
// the token that could not be made, so of a lexical and a syntax error the
// one the parse meets first is the one reported. A fallback that goes back
// to a dropped token names the offset where that token starts, and the
// tokens are made again from there: tokenizing is a function of the text
// from a token's start, so they come out the same. The parse thus holds a
// few thousand tokens at a time, whatever the length of the text.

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
        while (pos >= end_) {
            if (!lexAhead()) {
                return false;
            }
        }
        return true;
    }
    T type(std::size_t pos) const { return static_cast<T>(tokens_[pos - base_].type); }
    uint32_t offset(std::size_t pos) const { return tokens_[pos - base_].offset; }
    // Positions stand for the tokens' running numbers: both only grow.
    // Not called by the run nor by any test (index, simple): the interpreter asks them only of a non-plain source.
    int64_t index(std::size_t pos) const { return static_cast<int64_t>(pos); }
    bool simple(std::size_t) const { return false; }
    uint8_t leafCode(std::size_t pos) const { return tokens_[pos - base_].type; }
    uint32_t leafData(std::size_t pos) const { return offset(pos); }

    // Tokens before pos will not be read again but through rewind.
    void release(std::size_t pos) {
        const std::size_t done = pos - base_;
        if (done >= kKeep) {
            tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(done));
            base_ = pos;
        }
    }
    // Back to the token at pos, which starts at `start`.
    void rewind(std::size_t pos, uint32_t start) {
        if (pos >= base_) {
            return;
        }
        base_ = pos;
        end_ = pos;
        tokens_.clear();
        next_ = start;
        state_ = State::Lexing;
    }

private:
    static constexpr std::size_t kKeep = 4096;
    static constexpr std::size_t kBatch = 32;

    struct Entry {
        uint32_t offset;
        uint8_t type;
    };

    enum class State : uint8_t { Lexing, Ended, Failed };

    // Up to a batch of kept tokens more, the end-of-input token last; false
    // when there are no more. A place where nothing matches stops the batch
    // and fails the first request beyond it.
    bool lexAhead() {
        if (state_ == State::Failed) {
            const LineColumn where = TextPositions(text_).at(next_);
            errorNoTokenMatch(where.line, where.column);
        }
        if (state_ == State::Ended) {
            return false;
        }
        const char* begin = text_.data();
        const char* end = begin + text_.size();
        const char* at = begin + next_;
        for (std::size_t made = 0; made < kBatch;) {
            if (at == end) {
                tokens_.push_back(Entry{static_cast<uint32_t>(text_.size()), static_cast<uint8_t>(L::eof)});
                ++end_;
                state_ = State::Ended;
                break;
            }
            const RawMatch<T> match = L::scan(at, end);
            if (match.length == 0) {
                state_ = State::Failed;
                break;
            }
            if (!L::skipped(match.type)) {
                tokens_.push_back(Entry{static_cast<uint32_t>(at - begin),
                                        static_cast<uint8_t>(L::retype(match.type, std::string_view(at, match.length)))});
                ++end_;
                ++made;
            }
            at += match.length;
        }
        next_ = static_cast<uint32_t>(at - begin);
        return true;
    }

    std::string_view text_;
    std::size_t base_ = 0; // position of the first token held
    std::size_t end_ = 0;  // position after the last token held
    std::vector<Entry> tokens_;
    uint32_t next_ = 0; // where lexing goes on
    State state_ = State::Lexing;
};

} // namespace tarnwick::parsing::base
