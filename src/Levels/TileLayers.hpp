#pragma once

// A block of corridor tiles: rows of columns, stacked in layers, with the
// border walls and corners of the block set on its outer tiles.

#include <cstdint>
#include <vector>

#include "Levels/Pieces.hpp"

namespace tarnwick::levels {

// base + step * index with a 64-bit significand, rounded to float once, so
// that a far tile lands where the exact sum rounds and not where a float
// product would take it.
float stepOffset(float base, int32_t step, int32_t index);

// One tile action per tile, row by row from the first, in each row layer by
// layer from the bottom, in each layer column by column from the first. Tile
// (j, l, k) lies at base + (256 j, 160 l, 256 k); the bottom layer has its
// floor centre tiles, the top layer its ceiling centre tiles. Empty when any
// count is below 1. Each action is made when it is read.
common::IndexedList<PieceAction> tileLayers(const TilePieces& tilePieces, int32_t columns, int32_t layers,
                                            int32_t rows, Vec3 base);

} // namespace tarnwick::levels
