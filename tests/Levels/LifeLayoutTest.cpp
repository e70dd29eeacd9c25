/*
 * Checks lifeLayout, which sizes a room of 256-unit tiles around a cellsW x cellsL grid of cells
 * and places the grid and the player in it, and the checks that refuse bad or oversized inputs
 * with a FatalError. Tile counts are the grid's extent over 256 rounded up, plus two border tiles
 * per axis. cellNamesFit decides whether the names of every cell, counted on from a first number,
 * stay within a 32-bit int.
 */
#include "Levels/LifeLayout.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

// Chosen so that 3 * third is not exactly 256 and the two axes can round it differently.
const float third = 85.33333587646484375f; // nearest float to 256 / 3

TEST(LifeLayout, ComputesTheRoomAroundTheGrid) {
    struct LayoutCase {
        const char* name;
        int32_t cellsW;
        int32_t cellsL;
        float cellSize;
        LifeLayout expected;
    };
    // Worked numbers for 5 x 3 cells of 64: the grid is 320 by 192, so tilesW is ceil(1.25) + 2 =
    // 4 and tilesL is ceil(0.75) + 2 = 3; the first tile is -256 times half the count rounded
    // down, -512 and -256; the grid origin's x is -512 + (1024 - 320) / 2 = -160 and its z is -256
    // + (768 - 192) / 2 = 32; the player's x is the room's middle, -512 + 128 * 4 = 0.
    const LayoutCase cases[] = {
        {"worked example", 5, 3, 64.0f, {4, 3, -512, -256, {-160, 16, 32}, {0, -384, 16}}},
        {"smallest level", 1, 1, 1.0f, {3, 3, -256, -256, {127.5f, 16, 127.5f}, {128, -384, 16}}},
        // The quotient 1.0000000298... is above 1 along z but rounds to 1 along
        // x. The grid's x is -256 + (768 - 3 * third) / 2, rounded once: a
        // float product 3 * third would give 256 and x0 = 0.
        {"axes round apart", 3, 3, third, {3, 4, -256, -512, {-0.000003814697265625f, 16, -128}, {128, -384, 16}}},
        {"whole quotient", 4, 4, 64.0f, {3, 3, -256, -256, {0, 16, 0}, {128, -384, 16}}},
        {"just above a whole quotient", 5, 5, 64.0f, {4, 4, -512, -512, {-160, 16, -160}, {0, -384, 16}}},
        {"odd and even counts", 7, 1, 256.0f, {9, 3, -1024, -256, {-768, 16, 0}, {128, -384, 16}}},
        {"large grid", 200, 200, 64.0f, {52, 52, -6656, -6656, {-6400, 16, -6400}, {0, -6528, 16}}},
        // The x quotient rounds to 0 as a float, so x gets only the two border
        // columns; the z quotient stays above 0 and gets three rows.
        {"smallest cell size", 1, 1, std::numeric_limits<float>::denorm_min(),
         {2, 3, -256, -256, {0, 16, 128}, {0, -384, 16}}},
        {"largest room", 1, 1, 2147482880.0f,
         {8388607, 8388607, -1073741568, -1073741568, {-1073741312, 16, -1073741312}, {128, -1073741696, 16}}},
    };
    // In the largest room, 2147482880 / 256 is 8388605, and the two border tiles make 8388607,
    // whose 256-unit span still stays below 2^31.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LifeLayout layout = lifeLayout(c.cellsW, c.cellsL, c.cellSize);
        EXPECT_EQ(layout.tilesW, c.expected.tilesW);
        EXPECT_EQ(layout.tilesL, c.expected.tilesL);
        EXPECT_EQ(layout.minTileW, c.expected.minTileW);
        EXPECT_EQ(layout.minTileL, c.expected.minTileL);
        EXPECT_EQ(layout.gridOrigin, c.expected.gridOrigin);
        EXPECT_EQ(layout.playerOrigin, c.expected.playerOrigin);
    }
}

TEST(LifeLayout, RefusesSizesWithoutCellsOrSize) {
    struct BadSize {
        int32_t cellsW;
        int32_t cellsL;
        float cellSize;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Every case gets the same message, even with a NaN or infinite size, so the count and sign
    // check runs before the finiteness check: an int32 minimum cellsW with an infinite size is
    // refused for its count. -inf and -0.0 fail because they are not above 0.
    const BadSize cases[] = {
        {0, 1, 1.0f},  {1, 0, 1.0f},     {-1, 1, 1.0f},  {1, -1, 1.0f},
        {1, 1, 0.0f},  {1, 1, -0.0f},    {1, 1, -64.0f}, {1, 1, -inf},
        {0, 1, std::numeric_limits<float>::quiet_NaN()}, {std::numeric_limits<int32_t>::min(), 5, inf},
    };
    for (const BadSize& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cellsW << " x " << c.cellsL << " of " << c.cellSize);
        EXPECT_EQ(fatalText([&] { lifeLayout(c.cellsW, c.cellsL, c.cellSize); }),
                  "\"cellsW and cellsL must both be >= 1, cellSize must be > 0.\"");
    }
}

TEST(LifeLayout, RefusesLevelsBeyond32BitNumbers) {
    struct BigCase {
        int32_t cellsW;
        int32_t cellsL;
        float cellSize;
        const char* message;
    };
    // 2147483008 / 256 is 8388605.5, which rounds up to 8388606 and, with the borders, reaches the
    // same 8388608 tiles as the case after the comment below.
    const BigCase cases[] = {
        {5, 3, std::numeric_limits<float>::infinity(),
         "Game of life level of 5 x 3 cells of size Infinity: cellSize must be finite."},
        {5, 3, std::numeric_limits<float>::quiet_NaN(),
         "Game of life level of 5 x 3 cells of size NaN: cellSize must be finite."},
        // One tile more than the largest room: 256 * 8388608 is 2^31.
        {1, 1, 2147483136.0f,
         "Game of life level of 1 x 1 cells of size 2.1474831e9 is too large: its tile counts, tile coordinates, "
         "cell count and entity names must fit 32-bit integers."},
        {1, 1, 2147483008.0f,
         "Game of life level of 1 x 1 cells of size 2.147483e9 is too large: its tile counts, tile coordinates, "
         "cell count and entity names must fit 32-bit integers."},
        {1, 1, std::numeric_limits<float>::max(),
         "Game of life level of 1 x 1 cells of size 3.4028235e38 is too large: its tile counts, tile coordinates, "
         "cell count and entity names must fit 32-bit integers."},
        // 12 names per cell: t0 to t2147483651 would pass 2^31 - 1.
        {178956971, 1, 1.0e-6f,
         "Game of life level of 178956971 x 1 cells of size 1.0e-6 is too large: its tile counts, tile "
         "coordinates, cell count and entity names must fit 32-bit integers."},
        {65536, 65536, 1.0e-6f,
         "Game of life level of 65536 x 65536 cells of size 1.0e-6 is too large: its tile counts, tile "
         "coordinates, cell count and entity names must fit 32-bit integers."},
    };
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(fatalText([&] { lifeLayout(c.cellsW, c.cellsL, c.cellSize); }), c.message);
    }
    // The largest grid whose names all fit: t0 to t2147483639.
    EXPECT_EQ(lifeLayout(178956970, 1, 1.0e-6f).tilesW, 3);
}

TEST(LifeLayout, NamesFitUpToTheLast32BitNumber) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    // One cell uses names first to first + 11, so starting at top - 11 ends exactly at the largest
    // int.
    EXPECT_TRUE(cellNamesFit(1, 1, top - 11));
    EXPECT_FALSE(cellNamesFit(1, 1, top - 10));
    EXPECT_TRUE(cellNamesFit(178956970, 1, 0));
    EXPECT_FALSE(cellNamesFit(178956971, 1, 0));
    // Cell counts whose product overflows 32 bits are refused too.
    EXPECT_FALSE(cellNamesFit(top, top, 0));
    // No cells means no names, so any first number fits.
    EXPECT_TRUE(cellNamesFit(0, top, top));
}

} // namespace
} // namespace tarnwick::levels
