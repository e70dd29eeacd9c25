#pragma once

// Keyword re-typing, the same shape in both languages: a name whose whole
// text spells a keyword (case included) takes the keyword's type. The text
// may be code points or bytes; keywords are ASCII, of at most 15 letters.

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tarnwick::parsing::base {

template <class T, std::size_t N>
class KeywordList {
public:
    // Kept in order of length, with where each length starts, so that a
    // name is compared only with the keywords as long as it.
    constexpr explicit KeywordList(const std::pair<std::string_view, T> (&words)[N]) {
        for (const auto& word : words) {
            if (word.first.size() > kLongest) {
                throw std::length_error("keyword too long");
            }
        }
        std::size_t at = 0;
        for (std::size_t length = 0; length <= kLongest; ++length) {
            firstOfLength_[length] = at;
            for (std::size_t i = 0; i < N; ++i) {
                if (words[i].first.size() == length) {
                    initials_[at] = length == 0 ? 0 : static_cast<unsigned char>(words[i].first[0]);
                    words_[at++] = words[i];
                }
            }
        }
        firstOfLength_[kLongest + 1] = at;
    }

    // The keyword that image spells, or `otherwise`.
    template <class Unit>
    T find(const Unit* image, std::size_t length, T otherwise) const {
        if (length == 0 || length > kLongest) {
            return otherwise;
        }
        // A keyword's first letter is ASCII, so an image whose first unit is
        // not cannot be one.
        const Unit first = image[0];
        if (first < Unit(0) || first > Unit(127)) {
            return otherwise;
        }
        const unsigned char initial = static_cast<unsigned char>(first);
        for (std::size_t i = firstOfLength_[length]; i < firstOfLength_[length + 1]; ++i) {
            if (initials_[i] == initial && spells(image, words_[i].first)) {
                return words_[i].second;
            }
        }
        return otherwise;
    }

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

    static constexpr std::size_t kLongest = 15;

    std::pair<std::string_view, T> words_[N]{};
    unsigned char initials_[N]{};
    std::size_t firstOfLength_[kLongest + 2]{};
};

} // namespace tarnwick::parsing::base
