#pragma once

// The "maze" level: a grid of 256-unit corridor tiles carved by a random
// spanning tree, a light in every cell and the player start in the cell where
// the carving began.

#include <cstdint>

#include "Levels/FloatStream.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

// Takes its numbers from the front of `stream`: the start column, the start
// row, the player's heading, one per step of the walk, one per cell for its
// light. What it leaves in the stream is the rest.
vmf::World genMaze(const TilePieces& tilePieces, const LightPieces& lightPieces, int32_t cellsW, int32_t cellsL,
                   FloatStream& stream);

} // namespace tarnwick::levels
