/*
 * Lays out every corridor variant as one fixed list of actions: two layers of 47 tiles, then eight
 * stairs, then four lights. The list is run through the generators once and assembled into a
 * World. The bottom layer sits at height 0 with floor centre tiles, the top one at 160 with
 * ceiling centre tiles. In each layer the sixteen wall combinations fill a 4 by 4 block from the
 * origin, and the corner tiles lie beyond it from z 1024 on.
 */
#include "Levels/ReferenceLevel.hpp"

#include <array>
#include <utility>
#include <vector>

#include "Tarnwick/LevelParts/Generators.hpp"

namespace tarnwick::levels {

namespace {

// One-letter aliases keep each table row short.
constexpr bool T = true;
constexpr bool F = false;

struct TileRow {
    float x;
    float z;
    Walls walls;
    Corners corners;
};

// Tiles 17 to 47 of a layer: with tile 16 (no walls), tiles 33 to 47 show
// every combination of the four corners.
constexpr std::array<TileRow, 31> cornerTiles{{
    {0, 1024, {F, T, F, T}, {F, T, T, T}},    {256, 1024, {T, F, F, T}, {T, T, F, T}},
    {512, 1024, {F, F, F, T}, {F, T, T, T}},  {768, 1024, {F, F, F, T}, {T, T, F, T}},
    {1024, 1024, {F, F, F, T}, {F, T, F, T}}, {0, 1280, {F, T, T, F}, {T, F, T, T}},
    {256, 1280, {T, F, T, F}, {T, T, T, F}},  {512, 1280, {F, F, T, F}, {T, F, T, T}},
    {768, 1280, {F, F, T, F}, {T, T, T, F}},  {1024, 1280, {F, F, T, F}, {T, F, T, F}},
    {0, 1536, {F, T, F, F}, {F, T, T, T}},    {256, 1536, {T, F, F, F}, {T, T, F, T}},
    {0, 1792, {F, T, F, F}, {T, F, T, T}},    {256, 1792, {T, F, F, F}, {T, T, T, F}},
    {0, 2048, {F, T, F, F}, {F, F, T, T}},    {256, 2048, {T, F, F, F}, {T, T, F, F}},
    {512, 1536, {F, F, F, F}, {F, T, T, T}},  {768, 1536, {F, F, F, F}, {T, T, F, T}},
    {1024, 1536, {F, F, F, F}, {F, T, F, T}}, {1280, 1536, {F, F, F, F}, {F, T, T, F}},
    {512, 1792, {F, F, F, F}, {T, F, T, T}},  {768, 1792, {F, F, F, F}, {T, T, T, F}},
    {1024, 1792, {F, F, F, F}, {T, F, T, F}}, {1280, 1792, {F, F, F, F}, {T, F, F, T}},
    {512, 2048, {F, F, F, F}, {F, F, T, T}},  {768, 2048, {F, F, F, F}, {T, T, F, F}},
    {1024, 2048, {F, F, F, F}, {F, F, F, F}}, {512, 2304, {F, F, F, F}, {F, F, T, F}},
    {768, 2304, {F, F, F, F}, {T, F, F, F}},  {1024, 2304, {F, F, F, F}, {F, F, F, T}},
    {1280, 2304, {F, F, F, F}, {F, T, F, F}},
}};

struct StairRow {
    bool startsOnFloor;
    bool endsAtTop;
    StairDirections directions;
    Vec3 origin;
};

// Each row sets one direction, all at height 0. W and E stairs put the variant that starts on the
// floor at z 0 and the other at z 256. N and S stairs put it at x 1536 and the other at x 1792.
constexpr std::array<StairRow, 8> stairs{{
    {T, T, {T, F, F, F}, {1024, 0, 0}},
    {T, T, {F, T, F, F}, {1280, 0, 0}},
    {F, F, {T, F, F, F}, {1024, 0, 256}},
    {F, F, {F, T, F, F}, {1280, 0, 256}},
    {T, T, {F, F, T, F}, {1536, 0, 0}},
    {T, T, {F, F, F, T}, {1536, 0, 256}},
    {F, F, {F, F, T, F}, {1792, 0, 0}},
    {F, F, {F, F, F, T}, {1792, 0, 256}},
}};

struct LightRow {
    bool thinWhite;
    bool thinCold;
    bool thinWarm;
    bool wideCold;
    Vec3 origin;
};

// Each light sets exactly one of its four flags, in a 2 by 2 block at height 160.
constexpr std::array<LightRow, 4> lights{{
    {T, F, F, F, {512, 160, 0}},
    {F, T, F, F, {768, 160, 0}},
    {F, F, T, F, {512, 160, 256}},
    {F, F, F, T, {768, 160, 256}},
}};

// Wall combination k: wall j (W, E, N, S) stands exactly when bit j of k is 0.
constexpr Walls wallCombination(int k) {
    // Example: k = 6 sets bits 1 and 2, so E and N are absent and W and S stand. k = 0 gives all
    // four walls and k = 15 none.
    return Walls{(k & 1) == 0, (k & 2) == 0, (k & 4) == 0, (k & 8) == 0};
}

void appendTileLayer(std::vector<PieceAction>& actions, const TilePieces& tilePieces, float y,
                     bool floorCenterTiles, bool ceilingCenterTiles) {
    for (int k = 0; k < 16; ++k) {
        // k % 4 picks the column and k / 4 the row, so k = 6 lands at x 512, z 256 and k = 15 at
        // 768, 768.
        const Vec3 origin{static_cast<float>(256 * (k % 4)), y, static_cast<float>(256 * (k / 4))};
        // These sixteen keep all four corners, so only their walls vary.
        actions.push_back(tilePieces(floorCenterTiles, ceilingCenterTiles, wallCombination(k),
                                     Corners{T, T, T, T}, origin));
    }
    for (const TileRow& row : cornerTiles) {
        actions.push_back(
            tilePieces(floorCenterTiles, ceilingCenterTiles, row.walls, row.corners, Vec3{row.x, y, row.z}));
    }
}

} // namespace

vmf::World referenceLevel(const TilePieces& tilePieces, const StairPieces& stairPieces,
                          const LightPieces& lightPieces) {
    std::vector<PieceAction> actions;
    // 2 * (16 + 31) + 8 + 4 = 106 actions, so the pushes below never reallocate.
    actions.reserve(2 * (16 + cornerTiles.size()) + stairs.size() + lights.size());
    appendTileLayer(actions, tilePieces, 0.0f, true, false);
    appendTileLayer(actions, tilePieces, 160.0f, false, true);
    for (const StairRow& stair : stairs) {
        actions.push_back(stairPieces(stair.startsOnFloor, stair.endsAtTop, stair.directions, stair.origin));
    }
    for (const LightRow& light : lights) {
        actions.push_back(lightPieces(light.thinWhite, light.thinCold, light.thinWarm, light.wideCold, light.origin));
    }
    // The final state carries the group counter the tile actions advanced, which assembleWorld
    // turns into the group list.
    auto [finalState, results] = levelparts::runGenerators(actions, levelparts::initialGeneratorState);
    return assembleWorld(finalState, std::move(results));
}

} // namespace tarnwick::levels
