#include "Common/Helpers.hpp"
#include "Levels/LifeCells.hpp"

namespace tarnwick::levels {

std::vector<std::pair<int32_t, int32_t>> cellNeighbours(int32_t cellsW, int32_t cellsL, bool wrapAroundX,
                                                        bool wrapAroundZ, int32_t ix, int32_t iz) {
    const bool left = wrapAroundX || ix != 0;
    const bool right = wrapAroundX || ix != cellsW - 1;
    const bool up = wrapAroundZ || iz != 0;
    const bool down = wrapAroundZ || iz != cellsL - 1;
    // ix + 1 cannot overflow: ix is below cellsW.
    const int32_t west = common::modIntegral(ix - 1, cellsW);
    const int32_t east = common::modIntegral(ix + 1, cellsW);
    const int32_t north = common::modIntegral(iz - 1, cellsL);
    const int32_t south = common::modIntegral(iz + 1, cellsL);

    // The cell's own row, then the row before it, then the row after it,
    // each from west to east. On narrow wrapped grids several entries name
    // the same cell, or the cell itself; each one counts.
    std::vector<std::pair<int32_t, int32_t>> out;
    out.reserve(8);
    if (left) {
        out.emplace_back(west, iz);
    }
    if (right) {
        out.emplace_back(east, iz);
    }
    if (up && left) {
        out.emplace_back(west, north);
    }
    if (up) {
        out.emplace_back(ix, north);
    }
    if (up && right) {
        out.emplace_back(east, north);
    }
    if (down && left) {
        out.emplace_back(west, south);
    }
    if (down) {
        out.emplace_back(ix, south);
    }
    if (down && right) {
        out.emplace_back(east, south);
    }
    return out;
}

} // namespace tarnwick::levels
