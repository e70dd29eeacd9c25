/*
 * Builds a block of tile actions read by index: each index splits into column, layer and row,
 * which fix the tile's border walls, corners, centre tiles and origin.
 */
#include "Levels/TileLayers.hpp"

#include <limits>

namespace tarnwick::levels {

// The product of two int32 values needs at most 62 bits, so it is exact in this significand before
// the one rounding to float.
static_assert(std::numeric_limits<long double>::digits == 64,
              "tile positions are computed with a 64-bit significand and rounded to float once");

float stepOffset(float base, int32_t step, int32_t index) {
    return static_cast<float>(static_cast<long double>(base) +
                              static_cast<long double>(step) * static_cast<long double>(index));
}

common::IndexedList<PieceAction> tileLayers(const TilePieces& tilePieces, int32_t columns, int32_t layers,
                                            int32_t rows, Vec3 base) {
    if (columns < 1 || layers < 1 || rows < 1) {
        return {};
    }
    const std::size_t count =
        static_cast<std::size_t>(columns) * static_cast<std::size_t>(layers) * static_cast<std::size_t>(rows);
    return common::IndexedList<PieceAction>(count, [tilePieces, columns, layers, rows, base](std::size_t i) {
        // i = j + columns * (l + layers * k). Example: with 3 columns and 2 layers, i = 7 gives j
        // = 1, l = 0, k = 1.
        const auto j = static_cast<int32_t>(i % static_cast<std::size_t>(columns));
        const auto l = static_cast<int32_t>(i / static_cast<std::size_t>(columns) % static_cast<std::size_t>(layers));
        const auto k = static_cast<int32_t>(i / static_cast<std::size_t>(columns) / static_cast<std::size_t>(layers));
        // A single column gets both the W and the E wall, and a single row both N and S.
        const Walls walls{j == 0, j == columns - 1, k == 0, k == rows - 1};
        // A corner is present wherever one of the two walls it joins is.
        const Corners corners{walls.wallW || walls.wallN, walls.wallW || walls.wallS, walls.wallE || walls.wallN,
                              walls.wallE || walls.wallS};
        // Columns and rows stand 256 apart and layers 160 apart; for example, base x 0.5 and j = 3
        // give 768.5.
        const Vec3 origin{stepOffset(base[0], 256, j), stepOffset(base[1], 160, l), stepOffset(base[2], 256, k)};
        return tilePieces(l == 0, l == layers - 1, walls, corners, origin);
    });
}

} // namespace tarnwick::levels
