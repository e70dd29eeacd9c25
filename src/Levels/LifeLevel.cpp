/*
 * Builds the game-of-life world. lifeLayout first checks the sizes and fixes the tile counts,
 * first tile, grid origin and player origin. An indexed list of piece actions, made only when
 * reached, then covers the tile layers, one light per tile and a single cell action. runGenerators
 * runs the list from the initial generator state, and assembleWorld adds the player start.
 */
#include "Levels/LifeLevel.hpp"

#include <cstddef>
#include <utility>

#include "Levels/LifeLayout.hpp"
#include "Levels/TileLayers.hpp"

namespace tarnwick::levels {

namespace {

vmf::Entity playerStart(Vec3 origin) {
    return vmf::Entity{{vmf::EPString{"classname", "info_player_start"}, vmf::EPVec3{"origin", origin},
                        vmf::EPVec3{"angles", {0.0f, 90.0f, 0.0f}}},
                       {},
                       {}};
}

} // namespace

vmf::World lifeLevel(const TilePieces& tilePieces, const LightPieces& lightPieces, const CellPieces& cellPieces,
                     int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap) {
    // lifeLayout throws FatalError on a bad or oversized level, so nothing is generated in that
    // case.
    const LifeLayout layout = lifeLayout(cellsW, cellsL, cellSize);

    // The room: two layers of tiles, then one wide cold light over every
    // tile; then the cells. Each action is made when it is reached.
    const common::IndexedList<PieceAction> tiles =
        tileLayers(tilePieces, layout.tilesW, 2, layout.tilesL, Vec3{layout.minTileW, 0.0f, layout.minTileL});
    const auto columns = static_cast<std::size_t>(layout.tilesW);
    const std::size_t lights = columns * static_cast<std::size_t>(layout.tilesL);
    const auto action = [tiles, lights, columns, layout, lightPieces, cellPieces, cellsW, cellsL, cellSize,
                         wrap](std::size_t a) -> PieceAction {
        if (a < tiles.size()) {
            return tiles[a];
        }
        // Light i sits over tile column i % columns and row i / columns, at height 160; for
        // example, with 4 columns, light 5 is over column 1, row 1.
        if (const std::size_t i = a - tiles.size(); i < lights) {
            const Vec3 origin{stepOffset(layout.minTileW, 256, static_cast<int32_t>(i % columns)), 160.0f,
                              stepOffset(layout.minTileL, 256, static_cast<int32_t>(i / columns))};
            return lightPieces(false, false, false, true, origin);
        }
        // The list holds one entry past the lights, so only the last index reaches the cell
        // action.
        return cellPieces(cellsW, cellsL, cellSize, wrap, layout.gridOrigin);
    };
    auto [finalState, results] = levelparts::runGenerators(
        common::IndexedList<PieceAction>(tiles.size() + lights + 1, action), levelparts::initialGeneratorState);
    return assembleWorld(finalState, std::move(results), {}, {playerStart(layout.playerOrigin)});
}

} // namespace tarnwick::levels
