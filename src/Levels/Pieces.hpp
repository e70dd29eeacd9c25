#pragma once

// The corridor piece builders: tiles, lights and stairs placed from the
// corridor model's prepared sequences, as world solids, detail entities and
// editor groups. The levels receive them bound to their sequences, as plain
// callables, so a level never handles sequences itself.
//
// An action settles only its state step when it runs: a tile's group
// decision. Its solids and entities are instantiated when the writer walks
// them, so a level of any size is written in bounded memory.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Tarnwick/LevelParts/Generators.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levels {

using levelparts::GeneratorState;
using levelparts::PreparedSequence;
using vmf::Vec3;

// What one piece adds to a map, each list made when it is walked.
struct PieceSet {
    common::ProducedList<vmf::Brush> worldSolids;
    common::ProducedList<vmf::Entity> entities;
};

using PieceAction = levelparts::GeneratorAction<PieceSet>;

struct Walls {
    bool wallW;
    bool wallE;
    bool wallN;
    bool wallS;
};

// Note the order: north-west, south-west, north-east, south-east.
struct Corners {
    bool cornerNW;
    bool cornerSW;
    bool cornerNE;
    bool cornerSE;
};

struct StairDirections {
    bool dirW;
    bool dirE;
    bool dirN;
    bool dirS;
};

// The bound builders, as the levels call them.
using TilePieces =
    std::function<PieceAction(bool floorCenterTiles, bool ceilingCenterTiles, Walls walls, Corners corners, Vec3 origin)>;
using LightPieces =
    std::function<PieceAction(bool thinWhite, bool thinCold, bool thinWarm, bool wideCold, Vec3 origin)>;
using StairPieces =
    std::function<PieceAction(bool startsOnFloor, bool endsAtTop, StairDirections directions, Vec3 origin)>;

// Whether a tile groups depends on its flags alone (its origin only moves
// its solids), so each of the 1024 flag sets is decided once and kept.
class GroupDecisions {
public:
    enum Decision : int8_t { unknown, grouped, notGrouped };
    Decision& operator[](uint32_t flags) { return decisions_[flags]; }

private:
    std::array<Decision, 1024> decisions_{};
};

struct TileSequences {
    PreparedSequence corridorFloor;
    PreparedSequence corridorWalls;
    PreparedSequence corridorDetails;
    PreparedSequence corridorCeiling;
    // Shared by the copies of these sequences.
    std::shared_ptr<GroupDecisions> decisions = std::make_shared<GroupDecisions>();
};

// A tile: floor, wall and ceiling solids into the world, detail solids into
// one func_detail entity. The tile forms an editor group, taking the state's
// second counter as its id, when it has two or more world solids, or one and
// a detail entity.
// Called by nothing, run or test: bindTilePieces builds the same tile action, which tests/Levels/PiecesTest.cpp covers.
PieceAction buildTilePieces(const TileSequences& sequences, bool floorCenterTiles, bool ceilingCenterTiles,
                            Walls walls, Corners corners, Vec3 origin);

// A light or a stair: its solids into one func_detail entity, never grouped;
// the state passes through unchanged.
PieceAction buildLightPieces(const PreparedSequence& corridorLights, bool thinWhite, bool thinCold, bool thinWarm,
                             bool wideCold, Vec3 origin);
PieceAction buildStairPieces(const PreparedSequence& corridorStairs, bool startsOnFloor, bool endsAtTop,
                             StairDirections directions, Vec3 origin);

TilePieces bindTilePieces(TileSequences sequences);
LightPieces bindLightPieces(PreparedSequence corridorLights);
StairPieces bindStairPieces(PreparedSequence corridorStairs);

// The World of a level's results: their world solids and entities in action
// order (with `before` in front of the entities and `after` behind them) and
// the groups 0 .. second counter - 1, each list walking the results anew.
vmf::World assembleWorld(GeneratorState finalState, common::ProducedList<PieceSet> results,
                         std::vector<vmf::Entity> before = {}, std::vector<vmf::Entity> after = {});

} // namespace tarnwick::levels
