#include "Levels/TileLayers.hpp"

#include <limits>

namespace tarnwick::levels {

static_assert(std::numeric_limits<long double>::digits == 64,
              "tile positions are computed with a 64-bit significand and rounded to float once");

float stepOffset(float base, int32_t step, int32_t index) {
    return static_cast<float>(static_cast<long double>(base) +
                              static_cast<long double>(step) * static_cast<long double>(index));
}

std::vector<PieceAction> tileLayers(const TilePieces& tilePieces, int32_t columns, int32_t layers, int32_t rows,
                                    Vec3 base) {
    std::vector<PieceAction> actions;
    if (columns < 1 || layers < 1 || rows < 1) {
        return actions;
    }
    actions.reserve(static_cast<size_t>(columns) * static_cast<size_t>(layers) * static_cast<size_t>(rows));
    for (int32_t k = 0; k < rows; ++k) {
        for (int32_t l = 0; l < layers; ++l) {
            for (int32_t j = 0; j < columns; ++j) {
                const Walls walls{j == 0, j == columns - 1, k == 0, k == rows - 1};
                // A corner is present wherever one of the two walls it joins is.
                const Corners corners{walls.wallW || walls.wallN, walls.wallW || walls.wallS,
                                      walls.wallE || walls.wallN, walls.wallE || walls.wallS};
                const Vec3 origin{stepOffset(base[0], 256, j), stepOffset(base[1], 160, l),
                                  stepOffset(base[2], 256, k)};
                actions.push_back(tilePieces(l == 0, l == layers - 1, walls, corners, origin));
            }
        }
    }
    return actions;
}

} // namespace tarnwick::levels
