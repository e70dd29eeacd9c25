#pragma once

// The "reference" level: every corridor tile, stair and light variant laid
// out at fixed places; no parameters and no random numbers.

#include "Levels/Pieces.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

vmf::World referenceLevel(const TilePieces& tilePieces, const StairPieces& stairPieces, const LightPieces& lightPieces);

} // namespace tarnwick::levels
