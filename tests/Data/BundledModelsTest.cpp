// The bundled models, instantiated through the level-parts model and read
// back from their map text: every solid of every flag combination is sound,
// and the pieces have the sizes and places that the levels build on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/TextSink.hpp"
#include "Common/Utf8.hpp"
#include "Maps/Support/MapText.hpp"
#include "Maps/Support/SolidCheck.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace tarnwick::maps {
namespace {

using levelparts::Collection;

// Reads the model from data/ in the source tree, converts it from UTF-8 to code points and parses
// it as level parts.
Collection loadModel(const char* file) {
    return levelparts::readLevelParts(fromUtf8(readFile(std::string(TARNWICK_SOURCE_DIR) + "/data/" + file)));
}

const Collection& corridors() {
    // The function-local static parses each model once, on first use, and every test shares it.
    static const Collection model = loadModel("corridors.parts");
    return model;
}

const Collection& gameOfLife() {
    static const Collection model = loadModel("gameOfLife.parts");
    return model;
}

// Internal axes (y up), as the model is written; the map text has (x, -z, y).
struct Box {
    // lo starts at the largest double and hi at the lowest, so the first take sets both; a Box
    // given no points keeps lo above hi.
    std::array<double, 3> lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::max()};
    std::array<double, 3> hi{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::lowest()};

    void take(const Point& mapPoint) {
        // Corners come from cutting planes down, a hair off the whole numbers.
        const auto snap = [](double v) { return std::round(v * 1024) / 1024 + 0.0; };
        // A map point (x, y, z) becomes internal (x, z, -y), undoing the (x, -z, y) of the map
        // text.
        const std::array<double, 3> p{snap(mapPoint[0]), snap(mapPoint[2]), snap(-mapPoint[1])};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
};

struct Piece {
    SolidText text;
    Box bounds; // relative to the origin
};

// An instance at a tile origin away from 0, read back from its map text;
// every solid must be sound.
const vmf::Vec3 origin{-512, 160, 768};

// Prepares the sequence with the flag names as arguments and instantiates it at origin with one
// value per name. It then writes each brush as map text, reads the text back and checks every
// solid, reporting each fault as a test failure. Each piece's bounds are measured in internal axes
// relative to origin.
std::vector<Piece> instance(const Collection& model, const char* sequence, const std::vector<const char*>& names,
                            const std::vector<bool>& values) {
    std::vector<std::u32string> arguments;
    for (const char* name : names) {
        arguments.push_back(fromUtf8(name));
    }
    const auto prepared = levelparts::prepareSequence(model, fromUtf8(sequence), arguments);
    const levelparts::Solids solids = levelparts::instantiateSequence(prepared, values, origin);
    EXPECT_FALSE(solids.cut);
    StringSink sink;
    for (const vmf::Brush& brush : solids.brushes) {
        vmf::showsSolid(brush, sink);
    }
    std::vector<Piece> out;
    // The brushes are wrapped in a world block, so readBlocks and readSolids parse them as they
    // would a map file.
    for (const SolidText& solid : readSolids(readBlocks("world{" + sink.text() + "}"))) {
        const SolidReport report = checkSolid(solid);
        for (const std::string& fault : report.faults) {
            ADD_FAILURE() << sequence << " solid " << out.size() + 1 << ": " << fault;
        }
        Piece piece{solid, {}};
        for (const auto& face : report.shape.faces) {
            for (const Point& p : face) {
                // Removes origin in map axes: internal z 768 shows as map y -768, so adding 768
                // cancels it. Internal y 160 is map z, so it is subtracted.
                piece.bounds.take({p[0] - origin[0], p[1] + origin[2], p[2] - origin[1]});
            }
        }
        out.push_back(std::move(piece));
    }
    return out;
}

// Every solid of every combination of the flags is sound.
TEST(BundledModels, EveryFlagCombinationGivesSoundSolids) {
    const std::vector<const char*> tile = {"centerTiles", "wallW",    "wallE",    "wallN",   "wallS",
                                           "cornerNW",    "cornerSW", "cornerNE", "cornerSE"};
    const std::vector<const char*> walls(tile.begin() + 1, tile.end());
    const struct {
        const char* sequence;
        std::vector<const char*> names;
    } sequences[] = {
        {"corridorFloor", tile},
        {"corridorCeiling", tile},
        {"corridorWalls", walls},
        {"corridorDetails", walls},
        {"corridorLights", {"thinWhite", "thinCold", "thinWarm", "wideCold"}},
        {"corridorStairs", {"startsOnFloor", "endsAtTop", "dirW", "dirE", "dirN", "dirS"}},
    };
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.sequence);
        size_t solids = 0;
        // Bit i of bits sets flag i, so every combination is tried: 512 for the nine tile flags,
        // 256 for the eight wall flags.
        for (unsigned bits = 0; bits < (1u << s.names.size()); ++bits) {
            std::vector<bool> values;
            for (size_t i = 0; i < s.names.size(); ++i) {
                values.push_back(((bits >> i) & 1) != 0);
            }
            solids += instance(corridors(), s.sequence, s.names, values).size();
        }
        // Across all combinations, at least one solid is made.
        EXPECT_GT(solids, 0u);
    }
}

// The bounds of all solids of an instance.
Box boundsOf(const std::vector<Piece>& pieces) {
    Box all;
    for (const Piece& p : pieces) {
        // take expects map axes, so each internal corner is turned back into (x, -z, y); take
        // undoes that, and snapping an already snapped value leaves it unchanged.
        all.take({p.bounds.lo[0], -p.bounds.lo[2], p.bounds.lo[1]});
        all.take({p.bounds.hi[0], -p.bounds.hi[2], p.bounds.hi[1]});
    }
    return all;
}

TEST(BundledModels, AFullTileFillsItsSquareBetweenFloorAndCeiling) {
    const std::vector<const char*> names = {"centerTiles", "wallW",    "wallE",    "wallN",   "wallS",
                                            "cornerNW",    "cornerSW", "cornerNE", "cornerSE"};
    const std::vector<bool> all(9, true);
    const Box floor = boundsOf(instance(corridors(), "corridorFloor", names, all));
    // The floor is 16 units thick on a 256 by 256 tile; the ceiling spans 144 to 160, and the
    // walls fill the 16 to 144 between them.
    EXPECT_EQ(floor.lo, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(floor.hi, (std::array<double, 3>{256, 16, 256}));
    const Box ceiling = boundsOf(instance(corridors(), "corridorCeiling", names, all));
    EXPECT_EQ(ceiling.lo, (std::array<double, 3>{0, 144, 0}));
    EXPECT_EQ(ceiling.hi, (std::array<double, 3>{256, 160, 256}));
    const Box walls = boundsOf(instance(corridors(), "corridorWalls",
                                        std::vector<const char*>(names.begin() + 1, names.end()),
                                        std::vector<bool>(8, true)));
    EXPECT_EQ(walls.lo, (std::array<double, 3>{0, 16, 0}));
    EXPECT_EQ(walls.hi, (std::array<double, 3>{256, 144, 256}));
    // Without centre tiles and walls nothing is left: the storeys meet there.
    EXPECT_TRUE(instance(corridors(), "corridorFloor", names, std::vector<bool>(9, false)).empty());
    // An instance with every flag off gives no solids at all.
    EXPECT_TRUE(instance(corridors(), "corridorCeiling", names, std::vector<bool>(9, false)).empty());
}

TEST(BundledModels, EachLightVariantHangsUnderTheCeilingWithItsOwnLightMaterial) {
    const std::vector<const char*> names = {"thinWhite", "thinCold", "thinWarm", "wideCold"};
    std::set<std::string> materials;
    for (size_t variant = 0; variant < names.size(); ++variant) {
        SCOPED_TRACE(names[variant]);
        std::vector<bool> values(names.size(), false);
        values[variant] = true;
        const std::vector<Piece> pieces = instance(corridors(), "corridorLights", names, values);
        ASSERT_FALSE(pieces.empty());
        std::set<std::string> lights;
        for (const Piece& p : pieces) {
            for (const SideText& side : p.text.sides) {
                // rfind at position 0 tests whether the material name starts with "LIGHTS/".
                if (side.material.rfind("LIGHTS/", 0) == 0) {
                    lights.insert(side.material);
                }
            }
        }
        // Each variant uses exactly one light material, and the set below shows all four differ.
        ASSERT_EQ(lights.size(), 1u);
        materials.insert(*lights.begin());
        const Box box = boundsOf(pieces);
        EXPECT_EQ(box.hi[1], 144);
        EXPECT_GE(box.lo[1], 16 + 72) << "a player passes under it";
    }
    EXPECT_EQ(materials.size(), names.size());
    EXPECT_TRUE(instance(corridors(), "corridorLights", names, {false, false, false, false}).empty());
}

TEST(BundledModels, StairsClimbOneStoreyInTheirDirection) {
    const std::vector<const char*> names = {"startsOnFloor", "endsAtTop", "dirW", "dirE", "dirN", "dirS"};
    const struct {
        const char* direction;
        int axis;     // 0: x, 2: z
        bool towardsHigh; // the flight ends at the tile's +x or +z edge
    } cases[] = {{"dirW", 0, false}, {"dirE", 0, true}, {"dirN", 2, false}, {"dirS", 2, true}};
    for (size_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(cases[d].direction);
        // startsOnFloor and endsAtTop are set, plus the one direction flag at index 2 + d.
        std::vector<bool> values{true, true, false, false, false, false};
        values[2 + d] = true;
        const std::vector<Piece> pieces = instance(corridors(), "corridorStairs", names, values);
        const Box all = boundsOf(pieces);
        EXPECT_EQ(all.lo[1], 16) << "it stands on the floor";
        // 176 is the tile height of 160 plus the next storey's 16-unit floor.
        EXPECT_EQ(all.hi[1], 176) << "it reaches the next storey's floor";
        // The solid that reaches highest stands at the far edge.
        const auto top = std::max_element(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            return a.bounds.hi[1] < b.bounds.hi[1];
        });
        const int a = cases[d].axis;
        // For dirE or dirS, the highest piece must reach 256 on its axis; for dirW or dirN, it
        // must start at 0.
        EXPECT_EQ(cases[d].towardsHigh ? top->bounds.hi[a] : top->bounds.lo[a], cases[d].towardsHigh ? 256 : 0);
        // The lowest tread starts at the near edge.
        const auto bottom = std::min_element(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
            return x.bounds.hi[1] < y.bounds.hi[1];
        });
        // The lowest tread's top is 32, one 16-unit step above the floor's top at 16.
        EXPECT_EQ(bottom->bounds.hi[1], 32);
        // The lowest tread sits at the opposite edge from the top of the flight.
        EXPECT_EQ(cases[d].towardsHigh ? bottom->bounds.lo[a] : bottom->bounds.hi[a], cases[d].towardsHigh ? 0 : 256);
    }
}

TEST(BundledModels, TheCellPiecesFitACellOf64OnTheFloor) {
    // These sequences take no flags, so names and values are empty.
    for (const char* sequence : {"golTile", "golTrigger"}) {
        SCOPED_TRACE(sequence);
        const std::vector<Piece> pieces = instance(gameOfLife(), sequence, {}, {});
        ASSERT_FALSE(pieces.empty());
        const Box box = boundsOf(pieces);
        EXPECT_EQ(box.lo[1], 0) << "it starts on the floor";
        // On x and z the pieces lie strictly inside 0 to 64.
        for (int a : {0, 2}) {
            EXPECT_GT(box.lo[a], 0);
            EXPECT_LT(box.hi[a], 64);
        }
    }
}

} // namespace
} // namespace tarnwick::maps
