#include "Levels/Pieces.hpp"

#include <utility>

namespace tarnwick::levels {

namespace {

using levelparts::Solids;

// One list of a tile's floor, wall and ceiling solids; a cut in one part
// ends the list there.
Solids concatenate(std::initializer_list<Solids*> parts) {
    Solids out;
    for (Solids* part : parts) {
        levelparts::appendSolids(out.brushes, Solids{std::move(part->brushes), nullptr});
        if (part->cut) {
            out.cut = std::move(part->cut);
            break;
        }
    }
    return out;
}

const std::vector<vmf::EntityProperty>& detailProperties() {
    static const std::vector<vmf::EntityProperty> properties{vmf::EPString{"classname", "func_detail"}};
    return properties;
}

// The piece's detail solids in one func_detail entity; none without solids.
std::vector<vmf::Entity> detailEntity(Solids solids, std::optional<vmf::Editor> editor) {
    std::vector<vmf::Entity> entities;
    if (!solids.brushes.empty() || solids.cut) {
        vmf::Entity entity{detailProperties(), {}, {}, editor};
        levelparts::appendSolids(entity.brushes, std::move(solids));
        entities.push_back(std::move(entity));
    }
    return entities;
}

// The tile forms a group with two or more world solids, or one and a detail
// solid. The test looks no further than the third world solid and the first
// detail solid, so a fault further on waits for the writer.
bool formsGroup(const Solids& world, const Solids& details) {
    if (!world.hasElement(0)) {
        return false;
    }
    if (world.hasElement(1)) {
        world.hasElement(2);
        return true;
    }
    return details.hasElement(0);
}

PieceAction detailPiece(PreparedSequence sequence, std::vector<bool> values, Vec3 origin) {
    return [sequence = std::move(sequence), values = std::move(values), origin](GeneratorState state) {
        return std::pair{state,
                         PieceSet{{}, detailEntity(levelparts::instantiateSequence(sequence, values, origin), {})}};
    };
}

} // namespace

PieceAction buildTilePieces(const TileSequences& sequences, bool floorCenterTiles, bool ceilingCenterTiles,
                            Walls walls, Corners corners, Vec3 origin) {
    return [sequences, floorCenterTiles, ceilingCenterTiles, walls, corners, origin](GeneratorState state) {
        const std::vector<bool> flags{walls.wallW,      walls.wallE,      walls.wallN,      walls.wallS,
                                      corners.cornerNW, corners.cornerSW, corners.cornerNE, corners.cornerSE};
        std::vector<bool> floorFlags{floorCenterTiles};
        floorFlags.insert(floorFlags.end(), flags.begin(), flags.end());
        std::vector<bool> ceilingFlags{ceilingCenterTiles};
        ceilingFlags.insert(ceilingFlags.end(), flags.begin(), flags.end());

        Solids floor = levelparts::instantiateSequence(sequences.corridorFloor, floorFlags, origin);
        Solids wallSolids = levelparts::instantiateSequence(sequences.corridorWalls, flags, origin);
        Solids ceiling = levelparts::instantiateSequence(sequences.corridorCeiling, ceilingFlags, origin);
        Solids world = concatenate({&floor, &wallSolids, &ceiling});
        Solids details = levelparts::instantiateSequence(sequences.corridorDetails, flags, origin);

        std::optional<vmf::Editor> editor;
        if (formsGroup(world, details)) {
            editor = vmf::Editor{state.second};
            for (vmf::Brush& brush : world.brushes) {
                brush.editor = editor;
            }
            state.second += 1;
        }
        PieceSet pieces;
        levelparts::appendSolids(pieces.worldSolids, std::move(world));
        pieces.entities = detailEntity(std::move(details), editor);
        return std::pair{state, std::move(pieces)};
    };
}

PieceAction buildLightPieces(const PreparedSequence& corridorLights, bool thinWhite, bool thinCold, bool thinWarm,
                             bool wideCold, Vec3 origin) {
    return detailPiece(corridorLights, {thinWhite, thinCold, thinWarm, wideCold}, origin);
}

PieceAction buildStairPieces(const PreparedSequence& corridorStairs, bool startsOnFloor, bool endsAtTop,
                             StairDirections directions, Vec3 origin) {
    return detailPiece(corridorStairs,
                       {startsOnFloor, endsAtTop, directions.dirW, directions.dirE, directions.dirN, directions.dirS},
                       origin);
}

TilePieces bindTilePieces(TileSequences sequences) {
    return [sequences = std::move(sequences)](bool floorCenterTiles, bool ceilingCenterTiles, Walls walls,
                                              Corners corners, Vec3 origin) {
        return buildTilePieces(sequences, floorCenterTiles, ceilingCenterTiles, walls, corners, origin);
    };
}

LightPieces bindLightPieces(PreparedSequence corridorLights) {
    return [corridorLights = std::move(corridorLights)](bool thinWhite, bool thinCold, bool thinWarm, bool wideCold,
                                                        Vec3 origin) {
        return buildLightPieces(corridorLights, thinWhite, thinCold, thinWarm, wideCold, origin);
    };
}

StairPieces bindStairPieces(PreparedSequence corridorStairs) {
    return [corridorStairs = std::move(corridorStairs)](bool startsOnFloor, bool endsAtTop,
                                                        StairDirections directions, Vec3 origin) {
        return buildStairPieces(corridorStairs, startsOnFloor, endsAtTop, directions, origin);
    };
}

vmf::World assembleWorld(GeneratorState finalState, std::vector<PieceSet> results, std::vector<vmf::Entity> before,
                         std::vector<vmf::Entity> after) {
    vmf::World world;
    std::size_t brushes = 0;
    std::size_t entities = before.size() + after.size();
    for (const PieceSet& piece : results) {
        brushes += piece.worldSolids.size();
        entities += piece.entities.size();
    }
    world.brushes.reserve(brushes);
    world.entities = std::move(before);
    world.entities.reserve(entities);
    for (PieceSet& piece : results) {
        for (vmf::Brush& brush : piece.worldSolids) {
            world.brushes.push_back(std::move(brush));
        }
        for (vmf::Entity& entity : piece.entities) {
            world.entities.push_back(std::move(entity));
        }
    }
    results.clear();
    for (vmf::Entity& entity : after) {
        world.entities.push_back(std::move(entity));
    }
    for (int32_t id = 0; id < finalState.second; ++id) {
        world.groups.push_back(vmf::Group{id});
    }
    return world;
}

} // namespace tarnwick::levels
