#pragma once

// A text together with its language, for token dumps and counts: the
// tokens are made when asked for, as records or only counted.
// Nothing here is called by the run; a Parsing/Base class, tested in tests/Parsing/{ConfigFile,Tarnwick}/BytesTest.cpp.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Parsing/Base/Lexicon.hpp"
#include "Parsing/Base/RecordLexer.hpp"

namespace tarnwick::parsing::base {

template <class T>
class LexedText {
public:
    // The text as UTF-8 (or packed) bytes.
    LexedText(std::string text, const Lexicon<T>& lexicon, bool lenient)
        : text_(std::make_unique<std::string>(std::move(text))), lexicon_(&lexicon), lenient_(lenient) {}

    // Every delivered token as records; lexing errors surface here.
    std::vector<Token<T>> all() const {
        RecordLexer<T> lexer(*text_, *lexicon_, 0, 0, LineColumn{1, 1}, lenient_);
        std::vector<Token<T>> out;
        while (std::optional<Token<T>> token = lexer.next()) {
            out.push_back(std::move(*token));
        }
        return out;
    }

    // How many tokens the text delivers, made as the parse makes them
    // rather than as records.
    std::size_t count() const {
        if (!lenient_) {
            return lexicon_->countTokens(*text_);
        }
        const char* begin = text_->data();
        const char* end = begin + text_->size();
        std::size_t kept = 0;
        for (const char* at = begin; at != end;) {
            const RawMatch<T> match = lexicon_->scan(at, end);
            if (match.length == 0) {
                break;
            }
            kept += lexicon_->skipped(match.type) ? 0 : 1;
            at += match.length;
        }
        return kept + (lexicon_->skipped(lexicon_->eofType) ? 0 : 1);
    }

private:
    std::unique_ptr<std::string> text_;
    const Lexicon<T>* lexicon_;
    bool lenient_;
};

} // namespace tarnwick::parsing::base
