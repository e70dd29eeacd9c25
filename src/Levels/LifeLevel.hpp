#pragma once

// The "game of life" level: a two-layer room of corridor tiles with a light
// over every tile, the grid of logic cells centred in it, and the player
// start over the last row.

#include <cstdint>

#include "Levels/LifeCells.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

vmf::World lifeLevel(const TilePieces& tilePieces, const LightPieces& lightPieces, const CellPieces& cellPieces,
                     int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap);

} // namespace tarnwick::levels
