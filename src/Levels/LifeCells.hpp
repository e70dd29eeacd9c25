#pragma once

// The logic of a "game of life" level: one timer and, per cell, thirteen
// entities wired so that the engine plays Conway's game of life.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Levels/Pieces.hpp"

namespace tarnwick::levels {

struct WrapAround {
    bool wrapAroundX;
    bool wrapAroundZ;
};

// Reads the level's wrap flags, X before Z. The cells call it when the first
// cell's neighbour links are built, and not at all if the level fails first.
using WrapAroundSource = std::function<WrapAround()>;

// The bound cell builder, as the game-of-life level calls it.
using CellPieces =
    std::function<PieceAction(int32_t cellsW, int32_t cellsL, float cellSize, WrapAroundSource wrap, Vec3 gridOrigin)>;

std::pair<GeneratorState, PieceSet> lifeCells(const PreparedSequence& golTile, const PreparedSequence& golTrigger,
                                              int32_t cellsW, int32_t cellsL, float cellSize,
                                              const WrapAroundSource& wrap, Vec3 gridOrigin, GeneratorState state);

CellPieces bindCellPieces(PreparedSequence golTile, PreparedSequence golTrigger);

// The cells whose counters the cell (ix, iz) adds to, in link order; repeats
// and the cell itself are kept on narrow wrapped grids.
std::vector<std::pair<int32_t, int32_t>> cellNeighbours(int32_t cellsW, int32_t cellsL, bool wrapAroundX,
                                                        bool wrapAroundZ, int32_t ix, int32_t iz);

} // namespace tarnwick::levels
