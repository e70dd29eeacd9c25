/*
 * Prepares named sequences of the two models on demand, binds them to piece builders and caches
 * each result so the levels of a run share them. The corridor model feeds tiles, lights and
 * stairs, and the game-of-life model feeds cells. The reference world is built from tiles, stairs
 * and lights.
 */
#include "App/PreparedBuilders.hpp"

#include <string>
#include <utility>
#include <vector>

#include "Levels/ReferenceLevel.hpp"

namespace tarnwick::app {

namespace {

using levelparts::prepareSequence;
using Names = std::vector<std::u32string>;

// The eight edge names used as they are by the walls and details sequences and, with "centerTiles"
// first, by floor and ceiling.
Names wallsAndCorners() {
    return {U"wallW", U"wallE", U"wallN", U"wallS", U"cornerNW", U"cornerSW", U"cornerNE", U"cornerSE"};
}

Names centerWallsAndCorners() {
    Names names = wallsAndCorners();
    names.insert(names.begin(), U"centerTiles");
    return names;
}

} // namespace

PreparedBuilders::PreparedBuilders(levelparts::Collection corridors, levelparts::Collection gameOfLife)
    : corridors_(std::move(corridors)), gameOfLife_(std::move(gameOfLife)) {}

const levels::TilePieces& PreparedBuilders::tilePieces() {
    // A throw while preparing leaves the optional empty, so a later call tries again; once set it
    // is never reassigned, so returned references stay valid for the object's life.
    if (!tilePieces_) {
        tilePieces_ = levels::bindTilePieces(levels::TileSequences{
            prepareSequence(corridors_, U"corridorFloor", centerWallsAndCorners()),
            prepareSequence(corridors_, U"corridorWalls", wallsAndCorners()),
            prepareSequence(corridors_, U"corridorDetails", wallsAndCorners()),
            prepareSequence(corridors_, U"corridorCeiling", centerWallsAndCorners()),
        });
    }
    return *tilePieces_;
}

const levels::LightPieces& PreparedBuilders::lightPieces() {
    if (!lightPieces_) {
        lightPieces_ = levels::bindLightPieces(
            prepareSequence(corridors_, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"}));
    }
    return *lightPieces_;
}

const levels::CellPieces& PreparedBuilders::cellPieces() {
    if (!cellPieces_) {
        // Neither game-of-life sequence is given any names.
        cellPieces_ = levels::bindCellPieces(prepareSequence(gameOfLife_, U"golTile", {}),
                                             prepareSequence(gameOfLife_, U"golTrigger", {}));
    }
    return *cellPieces_;
}

const levels::StairPieces& PreparedBuilders::stairPieces() {
    if (!stairPieces_) {
        stairPieces_ = levels::bindStairPieces(prepareSequence(
            corridors_, U"corridorStairs", {U"startsOnFloor", U"endsAtTop", U"dirW", U"dirE", U"dirN", U"dirS"}));
    }
    return *stairPieces_;
}

std::shared_ptr<const vmf::World> PreparedBuilders::referenceWorld() {
    if (!referenceWorld_) {
        // Going through the getters reuses any pieces an earlier level already prepared.
        const levels::TilePieces& tiles = tilePieces();
        const levels::StairPieces& stairs = stairPieces();
        const levels::LightPieces& lights = lightPieces();
        referenceWorld_ = std::make_shared<const vmf::World>(levels::referenceLevel(tiles, stairs, lights));
    }
    return referenceWorld_;
}

} // namespace tarnwick::app
