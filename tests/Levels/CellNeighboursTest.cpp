/*
 * Tests cellNeighbours, which lists a cell's neighbours as (x, z) pairs in a fixed order: the west
 * and east cells of its own row, then the row before and the row after, each from low x to high x.
 * An offset that falls off the grid is dropped unless its axis wraps; then it is taken modulo the
 * size, and any repeats are kept. A second test checks, over many small grids and all wrap
 * settings, that every neighbour link appears equally often in both directions.
 */
#include "Levels/LifeCells.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace tarnwick::levels {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// One case: grid size, wrap flags, the cell, and its expected neighbours in order.
struct NeighbourCase {
    const char* name;
    int32_t cellsW;
    int32_t cellsL;
    bool wrapX;
    bool wrapZ;
    int32_t ix;
    int32_t iz;
    Cells expected;
};

TEST(CellNeighbours, ListsTheKeptOffsetsInRowOrder) {
    // The largest int32_t width checks that stepping past the last column wraps to 0 without
    // overflowing.
    const int32_t big = std::numeric_limits<int32_t>::max();
    // Repeats are expected. In the wrapped 3 x 2 case, the rows before and after (0, 0) are both
    // row 1, so its three cells appear twice. A 1 x 1 grid lists itself once per kept offset: two
    // when one axis wraps, eight when both do.
    const NeighbourCase cases[] = {
        {"3x3 middle", 3, 3, false, false, 1, 1, {{0, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}}},
        {"3x3 corner", 3, 3, false, false, 0, 0, {{1, 0}, {0, 1}, {1, 1}}},
        {"3x3 west edge", 3, 3, false, false, 0, 1, {{1, 1}, {0, 0}, {1, 0}, {0, 2}, {1, 2}}},
        {"3x3 south-east corner", 3, 3, false, false, 2, 2, {{1, 2}, {1, 1}, {2, 1}}},
        {"3x3 wrapped corner", 3, 3, true, true, 0, 0,
         {{2, 0}, {1, 0}, {2, 2}, {0, 2}, {1, 2}, {2, 1}, {0, 1}, {1, 1}}},
        {"3x3 wrapped along x only", 3, 3, true, false, 0, 0, {{2, 0}, {1, 0}, {2, 1}, {0, 1}, {1, 1}}},
        {"3x3 wrapped along x, last row", 3, 3, true, false, 2, 2, {{1, 2}, {0, 2}, {1, 1}, {2, 1}, {0, 1}}},
        {"3x3 wrapped along z only", 3, 3, false, true, 2, 2, {{1, 2}, {1, 1}, {2, 1}, {1, 0}, {2, 0}}},
        {"3x2 wrapped both ways", 3, 2, true, true, 0, 0,
         {{2, 0}, {1, 0}, {2, 1}, {0, 1}, {1, 1}, {2, 1}, {0, 1}, {1, 1}}},
        {"1x1 alone", 1, 1, false, false, 0, 0, {}},
        {"1x1 wrapped along x", 1, 1, true, false, 0, 0, {{0, 0}, {0, 0}}},
        {"1x1 wrapped along z", 1, 1, false, true, 0, 0, {{0, 0}, {0, 0}}},
        {"1x1 wrapped both ways", 1, 1, true, true, 0, 0,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"1 wide", 1, 3, false, false, 0, 1, {{0, 0}, {0, 2}}},
        {"1 wide wrapped along x", 1, 3, true, false, 0, 1,
         {{0, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 2}, {0, 2}, {0, 2}}},
        {"1 wide wrapped along x, first row", 1, 3, true, false, 0, 0, {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}}},
        {"2 wide", 2, 3, false, false, 1, 1, {{0, 1}, {0, 0}, {1, 0}, {0, 2}, {1, 2}}},
        {"2 wide wrapped along x", 2, 3, true, false, 0, 1,
         {{1, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {1, 2}, {0, 2}, {1, 2}}},
        {"2 long wrapped along z", 3, 2, false, true, 1, 0,
         {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 1}, {1, 1}, {2, 1}}},
        {"2 long", 3, 2, false, false, 1, 1, {{0, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {"widest grid, last column wrapped", big, 1, true, false, big - 1, 0, {{big - 2, 0}, {0, 0}}},
        {"widest grid, first column wrapped", big, 1, true, false, 0, 0, {{big - 1, 0}, {1, 0}}},
    };
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, including its order and repeats.
        EXPECT_EQ(cellNeighbours(c.cellsW, c.cellsL, c.wrapX, c.wrapZ, c.ix, c.iz), c.expected);
    }
}

// A cell counts a neighbour as often as the neighbour counts it, so the
// count each cell receives is the number of live entries of its own list.
TEST(CellNeighbours, EveryLinkIsReturnedWithTheSameMultiplicity) {
    // Every size from 1 x 1 to 4 x 4 with all four combinations of wrap flags.
    for (int32_t w = 1; w <= 4; ++w) {
        for (int32_t l = 1; l <= 4; ++l) {
            for (int flags = 0; flags < 4; ++flags) {
                const bool wrapX = (flags & 1) != 0;
                const bool wrapZ = (flags & 2) != 0;
                SCOPED_TRACE(testing::Message() << w << " x " << l << " wrapX " << wrapX << " wrapZ " << wrapZ);
                // Counts directed links from cell to neighbour, so a repeated neighbour raises the
                // count.
                std::map<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>, int> links;
                for (int32_t iz = 0; iz < l; ++iz) {
                    for (int32_t ix = 0; ix < w; ++ix) {
                        for (const auto& other : cellNeighbours(w, l, wrapX, wrapZ, ix, iz)) {
                            ASSERT_GE(other.first, 0);
                            ASSERT_LT(other.first, w);
                            ASSERT_GE(other.second, 0);
                            ASSERT_LT(other.second, l);
                            ++links[{{ix, iz}, other}];
                        }
                    }
                }
                // Each link must have a reverse link with the same count.
                for (const auto& [link, count] : links) {
                    const auto back = links.find({link.second, link.first});
                    ASSERT_NE(back, links.end());
                    EXPECT_EQ(back->second, count);
                }
            }
        }
    }
}

} // namespace
} // namespace tarnwick::levels
