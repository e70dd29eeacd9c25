/*
 * Generates a maze world from a stream of random numbers. Three numbers pick the start cell and
 * the player's heading, and then the size is checked. A spanning-tree walk over the grid graph
 * carves the passages, and the carving is reduced to one byte of marks per cell. One more number
 * per cell decides the warm lights. An indexed list of two actions per cell, tile then light, is
 * then run and assembled with the player start. The order of draws from the stream is fixed: start
 * x, start z, heading, the walk, then the lights.
 */
#include "Levels/MazeLevel.hpp"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Levels/MazeGraph.hpp"
#include "Levels/SpanningTreeWalk.hpp"
#include "Tarnwick/LevelParts/Generators.hpp"

namespace tarnwick::levels {

namespace {

constexpr int64_t cellSize = 256;

// A cell's marks.
constexpr uint8_t passageEast = 1;
constexpr uint8_t passageSouth = 2;
constexpr uint8_t warmLight = 4;

// Used after the walk, where an ended stream is a fatal error rather than an absent value.
float nextNumber(FloatStream& stream) {
    const std::optional<float> r = stream.next();
    if (!r) {
        throw FatalError("genMaze: the stream of random numbers ended before the maze");
    }
    return *r;
}

// The size check. Beyond the count of cells, the player start in the last
// column or row has the largest coordinate: 256 * (cells - 1) + 128.
void checkSize(int32_t cellsW, int32_t cellsL) {
    if (cellsW < 1 || cellsL < 1) {
        throw FatalError("\"cellsW and cellsL must both be >= 1.\"");
    }
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    const int64_t cells = int64_t{cellsW} * int64_t{cellsL};
    // For example, cellsW 3 gives 256 * 2 + 128 = 640.
    const int64_t farX = cellSize * (int64_t{cellsW} - 1) + cellSize / 2;
    const int64_t farZ = cellSize * (int64_t{cellsL} - 1) + cellSize / 2;
    if (cells > limit || farX > limit || farZ > limit) {
        throw FatalError("\"cellsW = " + std::to_string(cellsW) + " and cellsL = " + std::to_string(cellsL) +
                         " are too large: the cell count and the coordinates must fit in 32 bits.\"");
    }
}

float gridOffset(int32_t cells) {
    // Centres the grid; for example, 5 cells give -512, so the column origins run from -512 to
    // 512.
    return static_cast<float>(-cellSize * int64_t{cells / 2});
}

vmf::Entity playerStart(float xOffset, float zOffset, int64_t sx, int64_t sz, float heading) {
    const float x = xOffset + static_cast<float>(cellSize * sx + cellSize / 2);
    const float z = zOffset + static_cast<float>(cellSize * sz + cellSize / 2);
    // The origin is stored in map axes as (x, -z, 16).
    return vmf::Entity{{vmf::EPString{"classname", "info_player_start"}, vmf::EPVec3{"origin", Vec3{x, -z, 16.0f}},
                        vmf::EPVec3{"angles", Vec3{0.0f, heading, 0.0f}}},
                       {},
                       {}};
}

} // namespace

vmf::World genMaze(const TilePieces& tilePieces, const LightPieces& lightPieces, int32_t cellsW, int32_t cellsL,
                   FloatStream& stream) {
    const std::optional<float> r1 = stream.next();
    // Each draw happens only if the previous one succeeded, so a short stream is not read past its
    // end.
    const std::optional<float> r2 = r1 ? stream.next() : std::nullopt;
    const std::optional<float> r3 = r2 ? stream.next() : std::nullopt;
    if (!r3) {
        throw FatalError("genMaze: the stream of random numbers holds fewer than three numbers");
    }
    // The numbers are drawn before the size check, so even a rejected size consumes three of them.
    checkSize(cellsW, cellsL);

    const int64_t sx = pickIndex(cellsW, *r1);
    const int64_t sz = pickIndex(cellsL, *r2);
    const auto heading = static_cast<float>(90 * pickIndex(4, *r3));

    // What the tiles and lights need of the carving, one byte per cell: the
    // passages east and south (west and north are those of the neighbours),
    // and the light. The graphs go once it is read.
    const int64_t cells = int64_t{cellsW} * int64_t{cellsL};
    // Shared ownership lets every copy of the action read one array instead of copying it per
    // action.
    auto marks = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(cells));
    {
        // The graphs live only in this block, so they are freed before any piece is built.
        MazeGrid grid = buildMazeGraph(cellsW, cellsL, static_cast<int32_t>(sx), static_cast<int32_t>(sz));
        const MazeGraph carved = startTreeWalk(std::move(grid.graph), stream);
        const MazeGraph reversed = reverseEdges(carved);
        for (int64_t c = 0; c < cells; ++c) {
            const auto [x, z] = grid.cellCoordinates[static_cast<std::size_t>(c)];
            uint8_t& mark = (*marks)[static_cast<std::size_t>(c)];
            // The bound checks keep c + 1 and c + cellsW inside the grid and on the proper row or
            // column.
            if (x < cellsW - 1 && passageOpen(carved, reversed, c, c + 1)) {
                mark |= passageEast;
            }
            if (z < cellsL - 1 && passageOpen(carved, reversed, c, c + cellsW)) {
                mark |= passageSouth;
            }
        }
    }
    // One number per cell, in cell order, after the walk's.
    for (uint8_t& mark : *marks) {
        // For numbers spread evenly over [0, 1), this marks about a quarter of the cells.
        if (nextNumber(stream) < 0.25f) {
            mark |= warmLight;
        }
    }

    const float xOffset = gridOffset(cellsW);
    const float zOffset = gridOffset(cellsL);
    const CellCoordinates coordinates(cellsW, cellsL);

    // Tile then light for every cell in index order, each made when it is
    // reached.
    const auto action = [tilePieces, lightPieces, marks, coordinates, cellsW, cellsL, xOffset,
                         zOffset](std::size_t a) -> PieceAction {
        // Actions come in pairs: an even a is cell a / 2's tile, and an odd a is its light.
        const auto c = static_cast<int64_t>(a / 2);
        const auto [x, z] = coordinates[static_cast<std::size_t>(c)];
        const Vec3 origin{xOffset + static_cast<float>(cellSize * x), 0.0f,
                          zOffset + static_cast<float>(cellSize * z)};
        const auto mark = [&marks](int64_t cell) { return (*marks)[static_cast<std::size_t>(cell)]; };
        if (a % 2 == 0) {
            // A side gets a wall at the grid's edge or where no passage is marked; west and north
            // read the neighbour's east and south marks. Short-circuiting keeps mark(c - 1) and
            // mark(c - cellsW) from being read at the edge.
            const Walls walls{x == 0 || (mark(c - 1) & passageEast) == 0, x == cellsW - 1 || (mark(c) & passageEast) == 0,
                              z == 0 || (mark(c - cellsW) & passageSouth) == 0,
                              z == cellsL - 1 || (mark(c) & passageSouth) == 0};
            return tilePieces(true, true, walls, Corners{true, true, true, true}, origin);
        }
        const bool warm = (mark(c) & warmLight) != 0;
        // Exactly one of the two middle flags is set, so every cell gets either the warm light or
        // the other kind.
        return lightPieces(false, !warm, warm, false, origin);
    };
    auto [finalState, results] =
        levelparts::runGenerators(common::IndexedList<PieceAction>(static_cast<std::size_t>(2 * cells), action),
                                  levelparts::initialGeneratorState);

    return assembleWorld(finalState, std::move(results), {playerStart(xOffset, zOffset, sx, sz, heading)});
}

} // namespace tarnwick::levels
