#pragma once

// Texts made of random pieces, for checking that two roads through a
// language agree on whatever they are given.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace tarnwick::testing {

// Up to `most` pieces drawn from `pieces`, each followed by a separator drawn
// from `separators`.
inline std::u32string randomText(std::mt19937& random, const std::vector<std::u32string>& pieces,
                                 const std::vector<std::u32string>& separators, std::size_t most) {
    std::uniform_int_distribution<std::size_t> count(1, most);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<std::size_t> separator(0, separators.size() - 1);
    std::u32string text;
    for (std::size_t i = count(random); i > 0; --i) {
        text += pieces[piece(random)];
        text += separators[separator(random)];
    }
    return text;
}

} // namespace tarnwick::testing
