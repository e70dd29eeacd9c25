#pragma once

// The tokenizer's steps for a language, stored compactly: every raw token is
// the offset where it starts in the text and its type (the type a kept
// token was re-typed to), and every delivered token is the number of its raw
// token, which is also its index. Images are views of the text, a prefix is
// the run of raw tokens before its token, and positions are found from a
// checkpoint kept every 64 raw tokens. Tokens are made on demand, as the
// general tokenizer makes them.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "Parsing/Base/LineColumn.hpp"
#include "Parsing/Base/Token.hpp"
#include "Parsing/Base/Tokenizer.hpp"

namespace tarnwick::parsing::base {

// What the tokenizer needs of a language: the first match of its ordered
// matchers at the front of a text (length 0 for none), its skip test, its
// re-typing of delivered tokens and the type of the end-of-input token.
template <class T>
struct Lexicon {
    TokenMatch<T> (*firstMatch)(TextView rest);
    bool (*skipped)(T type);
    T (*retype)(T type, TextView image);
    T eofType;
};

template <class T>
class TokenTable {
    static_assert(std::is_enum_v<T>);

public:
    // Lenient: where nothing matches, the end-of-input token ends the run
    // instead of the error.
    TokenTable(TextView text, const Lexicon<T>& lexicon, bool lenient)
        : text_(text), lexicon_(lexicon), lenient_(lenient) {
        if (text.size() >= std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("text too long to tokenize");
        }
        starts_.push_back(0);
    }
    TokenTable(const TokenTable&) = delete;
    TokenTable& operator=(const TokenTable&) = delete;

    // Delivered tokens, by position; the interpreter reads them through these.
    bool has(std::size_t pos) {
        while (kept_.size() <= pos && !done_) {
            lexToNextKept();
        }
        return pos < kept_.size();
    }
    T type(std::size_t pos) const { return rawType(kept_[pos]); }
    int32_t index(std::size_t pos) const { return static_cast<int32_t>(kept_[pos]); }
    bool simple(std::size_t) const { return false; }
    uint32_t rawOf(std::size_t pos) const { return kept_[pos]; }
    std::size_t delivered() const { return kept_.size(); }

    // Raw tokens.
    T rawType(uint32_t raw) const { return static_cast<T>(types_[raw]); }
    TextView image(uint32_t raw) const { return text_.substr(starts_[raw], starts_[raw + 1] - starts_[raw]); }
    LineColumn position(uint32_t raw) const {
        const uint32_t from = raw / kCheckpointEvery * kCheckpointEvery;
        LineColumn at = checkpoints_[raw / kCheckpointEvery];
        return advanceLineColumn(at.line, at.column, text_.substr(starts_[from], starts_[raw] - starts_[from]));
    }
    // The first raw token of a delivered token's prefix.
    uint32_t prefixStart(std::size_t pos) const { return pos == 0 ? 0 : kept_[pos - 1] + 1; }

    Token<T> simpleRecord(uint32_t raw) const {
        const LineColumn at = position(raw);
        return makeSimpleToken(rawType(raw), Text(image(raw)), at.line, at.column, static_cast<int32_t>(raw));
    }

    Token<T> record(std::size_t pos) const {
        std::vector<Token<T>> prefix;
        for (uint32_t raw = prefixStart(pos); raw < kept_[pos]; ++raw) {
            prefix.push_back(simpleRecord(raw));
        }
        Token<T> token = simpleRecord(kept_[pos]);
        token.prefix = std::move(prefix);
        return token;
    }

    // Every delivered token, as records.
    std::vector<Token<T>> all() {
        has(std::numeric_limits<std::size_t>::max() - 1);
        std::vector<Token<T>> out;
        out.reserve(kept_.size());
        for (std::size_t pos = 0; pos < kept_.size(); ++pos) {
            out.push_back(record(pos));
        }
        return out;
    }

private:
    static constexpr uint32_t kCheckpointEvery = 64;

    void addRaw(T type, std::size_t length) {
        const auto raw = static_cast<uint32_t>(types_.size());
        if (raw % kCheckpointEvery == 0) {
            checkpoints_.push_back(LineColumn{line_, column_});
        }
        types_.push_back(static_cast<uint8_t>(type));
        const TextView image = text_.substr(offset_, length);
        const LineColumn next = advanceLineColumn(line_, column_, image);
        line_ = next.line;
        column_ = next.column;
        offset_ += length;
        starts_.push_back(static_cast<uint32_t>(offset_));
        if (!lexicon_.skipped(type)) {
            types_.back() = static_cast<uint8_t>(lexicon_.retype(type, image));
            kept_.push_back(raw);
        }
    }

    // Raw tokens up to and including the next kept one, or to the end.
    void lexToNextKept() {
        const std::size_t before = kept_.size();
        while (kept_.size() == before && !done_) {
            if (offset_ == text_.size()) {
                endOfInput();
                break;
            }
            const TextView rest = text_.substr(offset_);
            const TokenMatch<T> match = lexicon_.firstMatch(rest);
            if (match.length == 0) {
                if (lenient_) {
                    endOfInput();
                    break;
                }
                errorNoTokenMatch(line_, column_);
            }
            addRaw(match.type, detail::matchedImage(match, rest, line_, column_).size());
        }
    }

    void endOfInput() {
        done_ = true;
        addRaw(lexicon_.eofType, 0);
    }

    TextView text_;
    Lexicon<T> lexicon_;
    bool lenient_;
    bool done_ = false;
    std::size_t offset_ = 0;
    int32_t line_ = 1;
    int32_t column_ = 1;
    std::vector<uint32_t> starts_;  // of every raw token, and the end of the last
    std::vector<uint8_t> types_;    // of every raw token
    std::vector<uint32_t> kept_;    // the raw token of every delivered token
    std::vector<LineColumn> checkpoints_;
};

} // namespace tarnwick::parsing::base
