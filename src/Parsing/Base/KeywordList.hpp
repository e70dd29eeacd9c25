#pragma once

// Keyword re-typing, the same shape in both languages: a name whose whole
// text spells a keyword (case included) takes the keyword's type. The text
// may be code points or bytes; keywords are ASCII.

#include <cstddef>
#include <string_view>
#include <utility>

namespace tarnwick::parsing::base {

template <class T, std::size_t N>
class KeywordList {
public:
    constexpr explicit KeywordList(const std::pair<std::string_view, T> (&words)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            words_[i] = words[i];
        }
    }

    // The keyword that image spells, or `otherwise`.
    template <class Unit>
    T find(const Unit* image, std::size_t length, T otherwise) const {
        for (const auto& [word, type] : words_) {
            if (word.size() == length && spells(image, word)) {
                return type;
            }
        }
        return otherwise;
    }

    const std::pair<std::string_view, T> (&words() const)[N] { return words_; }

private:
    template <class Unit>
    static bool spells(const Unit* image, std::string_view word) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (image[i] != static_cast<Unit>(word[i])) {
                return false;
            }
        }
        return true;
    }

    std::pair<std::string_view, T> words_[N]{};
};

} // namespace tarnwick::parsing::base
