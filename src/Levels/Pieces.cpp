/*
 * Turns corridor sequences into generator actions. A tile, light or stair action settles only its
 * editor group and the state when it runs. The PieceSet it returns instantiates the sequences
 * again each time its lists are walked. Tile actions keep each flag set's group decision in the
 * GroupDecisions shared by every copy of one TileSequences, so the solids for that test are made
 * once per flag set. assembleWorld joins a run's PieceSets, in order, into one World.
 */
#include "Levels/Pieces.hpp"

#include <optional>
#include <utility>

namespace tarnwick::levels {

namespace {

using levelparts::Solids;
using BrushVisit = common::ProducedList<vmf::Brush>::Visit;
using EntityVisit = common::ProducedList<vmf::Entity>::Visit;

// A tile's flags in the order the sequences take them.
struct TileFlags {
    bool floorCenterTiles;
    bool ceilingCenterTiles;
    Walls walls;
    Corners corners;

    // The eight flags in the order the walls and details sequences take them; centred puts a
    // centre flag in front of them for the floor and ceiling sequences.
    std::vector<bool> wallsAndCorners() const {
        return {walls.wallW,      walls.wallE,      walls.wallN,      walls.wallS,
                corners.cornerNW, corners.cornerSW, corners.cornerNE, corners.cornerSE};
    }

    std::vector<bool> centred(bool centerTiles) const {
        std::vector<bool> flags = wallsAndCorners();
        flags.insert(flags.begin(), centerTiles);
        return flags;
    }

    // The ten flags as bits.
    uint32_t key() const {
        // After the eight shifts below, the floor flag lands in bit 9 and the ceiling flag in bit
        // 8, so every key is below 1024. Example: floor centre tiles and only wallW give 2, then 5
        // after wallW, then 640 after the seven false flags.
        uint32_t bits = (floorCenterTiles ? 2u : 0u) | (ceilingCenterTiles ? 1u : 0u);
        for (const bool flag : wallsAndCorners()) {
            bits = bits << 1 | (flag ? 1u : 0u);
        }
        return bits;
    }
};

// One tile at its place.
struct Tile {
    std::shared_ptr<const TileSequences> sequences;
    TileFlags flags;
    Vec3 origin;

    // Floor, walls and ceiling in one list; a cut in one part ends the list
    // there, and the parts after it are not needed.
    Solids worldSolids() const {
        const std::vector<bool> walls = flags.wallsAndCorners();
        Solids out = levelparts::instantiateSequence(sequences->corridorFloor, flags.centred(flags.floorCenterTiles),
                                                     origin);
        for (const auto& [sequence, values] :
             {std::pair{&sequences->corridorWalls, walls},
              std::pair{&sequences->corridorCeiling, flags.centred(flags.ceilingCenterTiles)}}) {
            if (out.cut) {
                break;
            }
            Solids part = levelparts::instantiateSequence(*sequence, values, origin);
            // The part's brushes go in with a null cut so its cut lands in out.cut alone, where
            // the next pass of the loop sees it and stops.
            levelparts::appendSolids(out.brushes, Solids{std::move(part.brushes), nullptr});
            out.cut = std::move(part.cut);
        }
        return out;
    }

    Solids details() const {
        return levelparts::instantiateSequence(sequences->corridorDetails, flags.wallsAndCorners(), origin);
    }
};

// Built on the first call and kept for every later one.
const std::vector<vmf::EntityProperty>& detailProperties() {
    static const std::vector<vmf::EntityProperty> properties{vmf::EPString{"classname", "func_detail"}};
    return properties;
}

// The piece's detail solids in one func_detail entity; none without solids.
void visitDetailEntity(Solids solids, std::optional<vmf::Editor> editor, const EntityVisit& visit) {
    // A cut alone still makes an entity, so it is not dropped when the sequence yields no brushes.
    if (!solids.brushes.empty() || solids.cut) {
        vmf::Entity entity{detailProperties(), {}, {}, editor};
        levelparts::appendSolids(entity.brushes, std::move(solids));
        visit(entity);
    }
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

bool decideGroup(const Tile& tile) {
    // The cache slot is written through this reference, so the first tile with these flags decides
    // for every later tile with the same flags at any origin. The solids made for the test are
    // discarded and made again when the lists are walked.
    GroupDecisions::Decision& known = (*tile.sequences->decisions)[tile.flags.key()];
    if (known == GroupDecisions::unknown) {
        known = formsGroup(tile.worldSolids(), tile.details()) ? GroupDecisions::grouped : GroupDecisions::notGrouped;
    }
    return known == GroupDecisions::grouped;
}

PieceAction tileAction(Tile tile) {
    return [tile = std::move(tile)](GeneratorState state) {
        std::optional<vmf::Editor> editor;
        // A grouped tile takes the second counter as its editor id and passes on the counter plus
        // one. A counter of 3 gives id 3 and hands on 4, so ids follow the order the actions run
        // in.
        if (decideGroup(tile)) {
            editor = vmf::Editor{state.second};
            state.second += 1;
        }
        PieceSet pieces{
            common::ProducedList<vmf::Brush>([tile, editor](const BrushVisit& visit) {
                Solids world = tile.worldSolids();
                for (vmf::Brush& brush : world.brushes) {
                    brush.editor = editor;
                    visit(brush);
                }
                if (world.cut) {
                    // The cut is sent as a brush of its own after the others, carrying no editor,
                    // so it stays outside the group.
                    visit(vmf::Brush{{}, std::nullopt, world.cut});
                }
            }),
            common::ProducedList<vmf::Entity>(
                [tile, editor](const EntityVisit& visit) { visitDetailEntity(tile.details(), editor, visit); }),
        };
        return std::pair{state, std::move(pieces)};
    };
}

PieceAction detailPiece(PreparedSequence sequence, std::vector<bool> values, Vec3 origin) {
    // Lights and stairs add no world solids and no group, so the state is returned as it came.
    return [sequence = std::move(sequence), values = std::move(values), origin](GeneratorState state) {
        return std::pair{state, PieceSet{{},
                                         common::ProducedList<vmf::Entity>([sequence, values, origin](const EntityVisit& visit) {
                                             visitDetailEntity(levelparts::instantiateSequence(sequence, values, origin),
                                                               std::nullopt, visit);
                                         })}};
    };
}

} // namespace

PieceAction buildTilePieces(const TileSequences& sequences, bool floorCenterTiles, bool ceilingCenterTiles,
                            Walls walls, Corners corners, Vec3 origin) {
    // The copy into a new shared TileSequences keeps the same decisions pointer, so this tile
    // reads and fills the cache of the caller's sequences.
    return tileAction(Tile{std::make_shared<const TileSequences>(sequences),
                           TileFlags{floorCenterTiles, ceilingCenterTiles, walls, corners}, origin});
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
    // One TileSequences is shared by every tile this binder makes.
    return [shared = std::make_shared<const TileSequences>(std::move(sequences))](
               bool floorCenterTiles, bool ceilingCenterTiles, Walls walls, Corners corners, Vec3 origin) {
        return tileAction(Tile{shared, TileFlags{floorCenterTiles, ceilingCenterTiles, walls, corners}, origin});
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

vmf::World assembleWorld(GeneratorState finalState, common::ProducedList<PieceSet> results,
                         std::vector<vmf::Entity> before, std::vector<vmf::Entity> after) {
    // Both produced lists reach the results through this one pointer, and each walk of either list
    // walks the results' own lists again.
    const auto shared = std::make_shared<const common::ProducedList<PieceSet>>(std::move(results));
    // Only the counter is captured; the group list emits one Group per id below it without looking
    // at the results.
    const int32_t groups = finalState.second;
    return vmf::World{
        common::ProducedList<vmf::Brush>([shared](const BrushVisit& visit) {
            shared->forEach([&visit](const PieceSet& piece) { piece.worldSolids.forEach(visit); });
        }),
        common::ProducedList<vmf::Entity>(
            [shared, before = std::move(before), after = std::move(after)](const EntityVisit& visit) {
                for (const vmf::Entity& entity : before) {
                    visit(entity);
                }
                shared->forEach([&visit](const PieceSet& piece) { piece.entities.forEach(visit); });
                for (const vmf::Entity& entity : after) {
                    visit(entity);
                }
            }),
        common::ProducedList<vmf::Group>([groups](const common::ProducedList<vmf::Group>::Visit& visit) {
            for (int32_t id = 0; id < groups; ++id) {
                visit(vmf::Group{id});
            }
        }),
    };
}

} // namespace tarnwick::levels
