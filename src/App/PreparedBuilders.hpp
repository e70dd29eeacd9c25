#pragma once

// What every level of a run shares: the piece builders bound to their
// prepared sequences, and the reference map. Each is made on first use and
// kept for the rest of the run, so a run prepares no sequence that none of
// its levels needs ("corridorStairs" only for a reference level, "golTile"
// and "golTrigger" only for a game-of-life level).

#include <memory>
#include <optional>

#include "Levels/LifeCells.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::app {

class PreparedBuilders {
public:
    PreparedBuilders(levelparts::Collection corridors, levelparts::Collection gameOfLife);

    const levels::TilePieces& tilePieces();
    const levels::LightPieces& lightPieces();
    const levels::CellPieces& cellPieces();
    // Only the reference map has stairs.
    const levels::StairPieces& stairPieces();
    // Built on the first reference level; every later one gets the same map.
    std::shared_ptr<const vmf::World> referenceWorld();

private:
    levelparts::Collection corridors_;
    levelparts::Collection gameOfLife_;
    std::optional<levels::TilePieces> tilePieces_;
    std::optional<levels::LightPieces> lightPieces_;
    std::optional<levels::CellPieces> cellPieces_;
    std::optional<levels::StairPieces> stairPieces_;
    std::shared_ptr<const vmf::World> referenceWorld_;
};

} // namespace tarnwick::app
