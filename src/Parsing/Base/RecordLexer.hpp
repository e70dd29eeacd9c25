#pragma once

// Token records made from a language's text of bytes, as the general
// tokenizer makes them from the code points: raw tokens with their lines,
// columns and running numbers, skipped ones gathered into the prefix of the
// next kept one, kept ones re-typed, images as code points. It starts at the
// text's start, or at a kept token whose running number and position are
// known; a finished parse keeps the numbers of every 64th kept token
// (KeptTokenMarks, made on first use) to start near any token.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/Utf8.hpp"
#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/TextPositions.hpp"
#include "Parsing/Base/Token.hpp"
#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

// Not called by the run; a Parsing/Base class, tested in tests/Parsing/ConfigFile/LexerTest.cpp.
template <class T>
class RecordLexer {
public:
    // Lenient: where nothing matches, the end-of-input token ends the run
    // instead of the error.
    RecordLexer(std::string_view text, const Lexicon<T>& lexicon, std::size_t offset, int32_t index, LineColumn at,
                bool lenient)
        : text_(text), lexicon_(lexicon), offset_(offset), index_(index), at_(at), lenient_(lenient) {}

    // The next delivered token, or nothing after the end-of-input token.
    std::optional<Token<T>> next() {
        if (done_) {
            return std::nullopt;
        }
        std::vector<Token<T>> prefix;
        for (;;) {
            if (offset_ == text_.size()) {
                return endOfInput(std::move(prefix));
            }
            const char* here = text_.data() + offset_;
            const RawMatch<T> match = lexicon_.scan(here, text_.data() + text_.size());
            if (match.length == 0) {
                if (lenient_) {
                    return endOfInput(std::move(prefix));
                }
                errorNoTokenMatch(at_.line, at_.column);
            }
            const std::string_view image = text_.substr(offset_, match.length);
            Token<T> token = raw(match.type, image);
            if (lexicon_.skipped(match.type)) {
                prefix.push_back(std::move(token));
                continue;
            }
            token.tokType = lexicon_.retype(match.type, image);
            token.prefix = std::move(prefix);
            return token;
        }
    }

    // Where the token last returned starts.
    std::size_t lastStart() const { return lastStart_; }

private:
    Token<T> raw(T type, std::string_view image) {
        lastStart_ = offset_;
        Token<T> token = makeSimpleToken(type, common::unpackCodePoints(image), at_.line, at_.column, index_);
        at_ = advanceOverBytes(at_, image);
        index_ = static_cast<int32_t>(static_cast<uint32_t>(index_) + 1u);
        offset_ += image.size();
        return token;
    }

    std::optional<Token<T>> endOfInput(std::vector<Token<T>> prefix) {
        done_ = true;
        lastStart_ = offset_;
        if (lexicon_.skipped(lexicon_.eofType)) {
            return std::nullopt;
        }
        Token<T> token = makeSimpleToken(lexicon_.eofType, Text(), at_.line, at_.column, index_);
        token.prefix = std::move(prefix);
        return token;
    }

    std::string_view text_;
    const Lexicon<T>& lexicon_;
    std::size_t offset_;
    int32_t index_;
    LineColumn at_;
    bool lenient_;
    bool done_ = false;
    std::size_t lastStart_ = 0;
};

// The running numbers of every 64th kept token of a text that tokenizes
// without error, found by one pass when first asked for.
template <class T>
class KeptTokenMarks {
public:
    struct Mark {
        uint32_t offset;
        int32_t index;
    };

    // The last mark strictly before the kept token at `offset`, or the
    // text's start: a record lexer started there delivers that token with
    // its whole prefix.
    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/ConfigFile/BytesTest.cpp.
    Mark before(std::string_view text, const Lexicon<T>& lexicon, std::size_t offset) const {
        if (!built_) {
            build(text, lexicon);
        }
        std::size_t lo = 0;
        std::size_t hi = marks_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (marks_[mid].offset < offset) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo == 0 ? Mark{0, 0} : marks_[lo - 1];
    }

private:
    void build(std::string_view text, const Lexicon<T>& lexicon) const {
        built_ = true;
        const char* begin = text.data();
        const char* end = begin + text.size();
        const char* at = begin;
        uint32_t index = 0;
        std::size_t kept = 0;
        while (at != end) {
            const RawMatch<T> match = lexicon.scan(at, end);
            if (match.length == 0) {
                return;
            }
            if (!lexicon.skipped(match.type)) {
                if (kept % 64 == 0) {
                    marks_.push_back(Mark{static_cast<uint32_t>(at - begin), static_cast<int32_t>(index)});
                }
                ++kept;
            }
            ++index;
            at += match.length;
        }
    }

    mutable bool built_ = false;
    mutable std::vector<Mark> marks_;
};

} // namespace tarnwick::parsing::base
