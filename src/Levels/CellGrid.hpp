#pragma once

// The entities of a game-of-life grid: the level's timer and the thirteen
// entities of every cell with all their connections. Where the solids of a
// cell's tile and trigger come from is the caller's choice, so the wiring
// stands apart from the model that supplies them.

#include <cstdint>
#include <functional>
#include <vector>

#include "Levels/LifeCells.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

// The solids of a cell's tile (shown while the cell is live) and of its touch
// trigger, placed at the cell's origin in internal axes.
struct CellSolids {
    std::function<std::vector<vmf::Brush>(Vec3 cellOrigin)> tile;
    std::function<std::vector<vmf::Brush>(Vec3 cellOrigin)> trigger;
};

// The timer, then the entities of each cell in ascending cell index:
// T0, T10, T1, T6, T7, T2, T3, T4, T5, T8, T9, T11 and the trigger. Slot k
// of cell i is named "t" followed by nameBase + k * cells + i. The entities
// are made as the list is walked; the wrap flags are read when the first
// cell's T0 is made. A grid without cells gives the timer alone; one whose
// names would not fit 32 bits is refused at once.
common::ProducedList<vmf::Entity> cellGridEntities(int32_t cellsW, int32_t cellsL, float cellSize,
                                                   WrapAroundSource wrap, Vec3 gridOrigin, int32_t nameBase,
                                                   CellSolids solids);

} // namespace tarnwick::levels
