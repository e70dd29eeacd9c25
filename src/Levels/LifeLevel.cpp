#include "Levels/LifeLevel.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "Levels/LifeLayout.hpp"
#include "Levels/TileLayers.hpp"
#include "Common/TextSink.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace tarnwick::levels {

namespace {

class DiscardingSink final : public TextSink {
public:
    void put(std::string_view) override {}
};

vmf::Entity playerStart(Vec3 origin) {
    return vmf::Entity{{vmf::EPString{"classname", "info_player_start"}, vmf::EPVec3{"origin", origin},
                        vmf::EPVec3{"angles", {0.0f, 90.0f, 0.0f}}},
                       {},
                       {}};
}

} // namespace

vmf::World lifeLevel(const TilePieces& tilePieces, const LightPieces& lightPieces, const CellPieces& cellPieces,
                     int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap) {
    const LifeLayout layout = lifeLayout(cellsW, cellsL, cellSize);

    // The room: two layers of tiles, then one wide cold light over every tile.
    std::vector<PieceAction> actions =
        tileLayers(tilePieces, layout.tilesW, 2, layout.tilesL, Vec3{layout.minTileW, 0.0f, layout.minTileL});
    actions.reserve(actions.size() + static_cast<size_t>(layout.tilesW) * static_cast<size_t>(layout.tilesL));
    for (int32_t k = 0; k < layout.tilesL; ++k) {
        for (int32_t j = 0; j < layout.tilesW; ++j) {
            const Vec3 origin{stepOffset(layout.minTileW, 256, j), 160.0f, stepOffset(layout.minTileL, 256, k)};
            actions.push_back(lightPieces(false, false, false, true, origin));
        }
    }
    auto [roomState, results] = levelparts::runGenerators(actions, levelparts::initialGeneratorState);

    // The cell action comes last, so running it on its own after the room is
    // the same as running it at the end of the room's list. Before the first
    // cell's T0, where the wrap flags are read, the writer meets every world
    // solid and then the room's entities, in this order: whatever it would
    // refuse there (a held model fault, a number it cannot write) is raised
    // here first, by writing them once to nowhere.
    DiscardingSink nowhere;
    for (const PieceSet& result : results) {
        for (const vmf::Brush& brush : result.worldSolids) {
            vmf::showsSolid(brush, nowhere);
        }
    }
    for (const PieceSet& result : results) {
        for (const vmf::Entity& entity : result.entities) {
            vmf::showsEntity(entity, nowhere);
        }
    }
    auto [finalState, cells] = cellPieces(cellsW, cellsL, cellSize, wrap, layout.gridOrigin)(roomState);
    results.push_back(std::move(cells));
    return assembleWorld(finalState, std::move(results), {}, {playerStart(layout.playerOrigin)});
}

} // namespace tarnwick::levels
