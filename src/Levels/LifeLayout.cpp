#include "Levels/LifeLayout.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Common/NumberText.hpp"

namespace tarnwick::levels {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the layout is computed with a 64-bit significand and rounded to float once");

using Wide = long double;

constexpr int64_t maxInt32 = std::numeric_limits<int32_t>::max();
constexpr int64_t tileSize = 256;
constexpr int64_t slotsPerCell = 12;

std::string levelSize(int32_t cellsW, int32_t cellsL, float cellSize) {
    return "Game of life level of " + std::to_string(cellsW) + " x " + std::to_string(cellsL) + " cells of size " +
           common::floatText(cellSize);
}

// ceiling(q) + 2 for the quotient q = cells * cellSize / 256, taken as
// truncation plus 3 when the truncation lies below q, else plus 2. Along x
// that test compares with q rounded to float, along z with q itself, so the
// two axes can differ by a tile. Nothing when the room's extent, 256 per
// tile, would not fit 32 bits: then neither would its coordinates.
std::optional<int32_t> tileCount(int32_t cells, float cellSize, bool compareRounded) {
    const Wide q = static_cast<Wide>(cells) * static_cast<Wide>(cellSize) / static_cast<Wide>(tileSize);
    if (q > static_cast<Wide>(maxInt32 / tileSize)) {
        return std::nullopt;
    }
    const auto t = static_cast<int64_t>(q);
    const Wide compared = compareRounded ? static_cast<Wide>(static_cast<float>(q)) : q;
    const int64_t tiles = t + (static_cast<Wide>(t) < compared ? 3 : 2);
    if (tiles * tileSize > maxInt32) {
        return std::nullopt;
    }
    return static_cast<int32_t>(tiles);
}

// x of the first column (z of the first row): -256 * (tiles div 2).
float minTile(int32_t tiles) {
    return static_cast<float>(-tileSize * (tiles / 2));
}

// Where the grid starts on one axis: centred in the tiled area.
float gridStart(float first, int32_t tiles, int32_t cells, float cellSize) {
    const Wide margins =
        static_cast<Wide>(tileSize) * static_cast<Wide>(tiles) - static_cast<Wide>(cells) * static_cast<Wide>(cellSize);
    return static_cast<float>(static_cast<Wide>(first) + margins / 2.0L);
}

} // namespace

bool cellNamesFit(int32_t cellsW, int32_t cellsL, int32_t nameBase) {
    if (cellsW < 1 || cellsL < 1) {
        return true;
    }
    // nameBase + 12 * cells - 1 <= 2^31 - 1, without forming a product
    // that could itself overflow.
    const int64_t cells = static_cast<int64_t>(cellsW) * cellsL;
    const int64_t namesLeft = maxInt32 - nameBase + 1;
    return cells <= namesLeft / slotsPerCell;
}

FatalError lifeLevelTooLarge(int32_t cellsW, int32_t cellsL, float cellSize) {
    return FatalError(levelSize(cellsW, cellsL, cellSize) +
                      " is too large: its tile counts, tile coordinates, cell count and entity names must fit "
                      "32-bit integers.");
}

LifeLayout lifeLayout(int32_t cellsW, int32_t cellsL, float cellSize) {
    if (cellsW < 1 || cellsL < 1 || cellSize <= 0.0f) {
        throw FatalError("\"cellsW and cellsL must both be >= 1, cellSize must be > 0.\"");
    }
    if (!std::isfinite(cellSize)) {
        throw FatalError(levelSize(cellsW, cellsL, cellSize) + ": cellSize must be finite.");
    }
    const std::optional<int32_t> tilesW = tileCount(cellsW, cellSize, true);
    const std::optional<int32_t> tilesL = tileCount(cellsL, cellSize, false);
    // The cell action runs with the first counter the level starts from, 0.
    if (!tilesW || !tilesL || !cellNamesFit(cellsW, cellsL, 0)) {
        throw lifeLevelTooLarge(cellsW, cellsL, cellSize);
    }

    const float minTileW = minTile(*tilesW);
    const float minTileL = minTile(*tilesL);
    // Multiples of 128 below 2^31: exact as floats.
    const Wide playerX = static_cast<Wide>(minTileW) + 128.0L * static_cast<Wide>(*tilesW);
    const Wide playerZ = static_cast<Wide>(minTileL) + 256.0L * static_cast<Wide>(*tilesL) - 128.0L;
    return LifeLayout{
        *tilesW,
        *tilesL,
        minTileW,
        minTileL,
        {gridStart(minTileW, *tilesW, cellsW, cellSize), 16.0f, gridStart(minTileL, *tilesL, cellsL, cellSize)},
        {static_cast<float>(playerX), static_cast<float>(-playerZ), 16.0f},
    };
}

} // namespace tarnwick::levels
