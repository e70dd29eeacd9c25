#pragma once

// The numbers of a game-of-life level's layout: the room's tile counts, its
// first tile, the origin of the cell grid and the player's position. Each is
// worked out at extended precision (a 64-bit significand) and rounded to
// float once, when it is stored.

#include <cstdint>

#include "Common/FatalError.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

struct LifeLayout {
    int32_t tilesW;
    int32_t tilesL;
    float minTileW;
    float minTileL;
    // Internal axes: the origin of cell (0, 0).
    vmf::Vec3 gridOrigin;
    // Map axes, as the player start stores it.
    vmf::Vec3 playerOrigin;
};

// Refuses, before anything is built, a size the level cannot have (a grid
// without cells, a cell size not above zero), a cell size that is not
// finite, and a level whose tile counts, tile coordinates, cell count or
// entity names would not fit 32-bit integers.
LifeLayout lifeLayout(int32_t cellsW, int32_t cellsL, float cellSize);

// Whether the grid's entity names, nameBase + slot * cells + cell index for
// the slots 0 to 11, all fit a 32-bit integer. A grid without cells has none.
bool cellNamesFit(int32_t cellsW, int32_t cellsL, int32_t nameBase);

// The error for a level whose numbers would not fit 32-bit integers.
FatalError lifeLevelTooLarge(int32_t cellsW, int32_t cellsL, float cellSize);

} // namespace tarnwick::levels
