/*
 * Checks that PreparedBuilders passes each flag of the corridor tile, light and stair builders to
 * the model parameter of the same name. It also checks that the reference map is built once. The
 * model is generated text in which every parameter switches on one solid with its own material.
 * The materials found in the made pieces therefore show exactly which parameters were true.
 * materialsOf gathers those names from the listed world solids and entity brushes.
 */
#include "App/PreparedBuilders.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/Utf8.hpp"
#include "Levels/Pieces.hpp"
#include "Support/Listed.hpp"

namespace tarnwick::app {
namespace {

using levels::Corners;
using levels::PieceSet;
using levels::StairDirections;
using levels::Walls;
using vmf::Vec3;

// A sequence whose parameters each switch on one solid with a material named
// after the sequence and the parameter, declared in the reverse of the order
// the driver passes values in: what arrives is decided by name alone.
std::string flagSequence(const std::string& sequence, std::vector<std::string> parameters) {
    // Each parameter adds one material declaration and one conditional brush using it. A true flag
    // therefore adds exactly one recognisable material name, "sequence/parameter".
    std::string materials;
    std::string body;
    for (const std::string& parameter : parameters) {
        materials += "material " + sequence + "_" + parameter + " = (\"" + sequence + "/" + parameter + "\", 1, 1)\n";
        body += "    if (" + parameter + ") brush(B mat(" + sequence + "_" + parameter + "))\n";
    }
    std::string header;
    // The header lists the parameters back to front. If values were bound by position, each flag
    // would land on its mirror parameter, and the materials would not match.
    for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
        header += (header.empty() ? "" : ", ") + *it;
    }
    return materials + "sequence " + sequence + "(" + header + ") {\n" + body + "}\n";
}

// These are the four walls and four corners shared by the tile layers. Only floor and ceiling put
// centerTiles in front of them.
const std::vector<std::string> eight = {"wallW",    "wallE",    "wallN",    "wallS",
                                        "cornerNW", "cornerSW", "cornerNE", "cornerSE"};

std::vector<std::string> withCenter() {
    std::vector<std::string> names = eight;
    names.insert(names.begin(), "centerTiles");
    return names;
}

levelparts::Collection corridorFlags() {
    const std::string text = flagSequence("floor", withCenter()) + flagSequence("walls", eight) +
                             flagSequence("details", eight) + flagSequence("ceiling", withCenter()) +
                             flagSequence("lights", {"thinWhite", "thinCold", "thinWarm", "wideCold"}) +
                             flagSequence("stairs", {"startsOnFloor", "endsAtTop", "dirW", "dirE", "dirN", "dirS"});
    // Each sequence is generated under a short name and renamed here to the corridor name the
    // builders use. The search text includes "sequence ", so it matches the header and no material
    // line.
    std::u32string model = fromUtf8(text);
    // The sequences under the names the driver prepares.
    for (const auto& [from, to] : {std::pair{U"sequence floor(", U"sequence corridorFloor("},
                                   std::pair{U"sequence walls(", U"sequence corridorWalls("},
                                   std::pair{U"sequence details(", U"sequence corridorDetails("},
                                   std::pair{U"sequence ceiling(", U"sequence corridorCeiling("},
                                   std::pair{U"sequence lights(", U"sequence corridorLights("},
                                   std::pair{U"sequence stairs(", U"sequence corridorStairs("}}) {
        const std::u32string old = from;
        model.replace(model.find(old), old.size(), to);
    }
    return levelparts::readLevelParts(model);
}

std::set<std::string> materialsOf(const PieceSet& made) {
    const testing::ListedPieces pieces = testing::listed(made);
    std::set<std::string> names;
    // Every plane of every brush contributes its material name. The set keeps each name once,
    // however many planes carry it.
    auto add = [&](const std::vector<vmf::Brush>& brushes) {
        for (const vmf::Brush& brush : brushes) {
            for (const vmf::Plane& plane : brush.planes) {
                names.insert(plane.visuals.materialName);
            }
        }
    };
    add(pieces.worldSolids);
    for (const vmf::Entity& entity : pieces.entities) {
        add(entity.brushes);
    }
    return names;
}

TEST(PreparedBuilders, EveryValueReachesTheParameterOfItsName) {
    // The second collection is read from empty text, so only the corridor sequences can add
    // materials.
    PreparedBuilders builders(corridorFlags(), levelparts::readLevelParts(U""));
    const Vec3 origin{0, 0, 0};
    const levelparts::GeneratorState start{0, 0};
    // Each builder call returns a function of the generator state. It is applied to the state {0,
    // 0}, and the second element of its result holds the pieces.
    auto tile = [&](bool floorCenter, bool ceilingCenter, Walls walls, Corners corners) {
        return materialsOf(builders.tilePieces()(floorCenter, ceilingCenter, walls, corners, origin)(start).second);
    };
    // Wall and corner flags should appear in all four tile layers, because floor, walls, details
    // and ceiling each declare them.
    auto onEveryTileLayer = [](const std::string& flag) {
        return std::set<std::string>{"floor/" + flag, "walls/" + flag, "details/" + flag, "ceiling/" + flag};
    };
    struct Case {
        const char* name;
        std::set<std::string> materials;
        std::set<std::string> expected;
    };
    // Each row sets one flag alone, so its expected set holds that flag's material and nothing
    // else. Walls are given in the order W, E, N, S and corners in the order NW, SW, NE, SE, as
    // the row names show. A center flag reaches only floor or ceiling, the two sequences that
    // declare centerTiles.
    const Case cases[] = {
        {"floor center", tile(true, false, {}, {}), {"floor/centerTiles"}},
        {"ceiling center", tile(false, true, {}, {}), {"ceiling/centerTiles"}},
        {"wallW", tile(false, false, {true, false, false, false}, {}), onEveryTileLayer("wallW")},
        {"wallE", tile(false, false, {false, true, false, false}, {}), onEveryTileLayer("wallE")},
        {"wallN", tile(false, false, {false, false, true, false}, {}), onEveryTileLayer("wallN")},
        {"wallS", tile(false, false, {false, false, false, true}, {}), onEveryTileLayer("wallS")},
        {"cornerNW", tile(false, false, {}, {true, false, false, false}), onEveryTileLayer("cornerNW")},
        {"cornerSW", tile(false, false, {}, {false, true, false, false}), onEveryTileLayer("cornerSW")},
        {"cornerNE", tile(false, false, {}, {false, false, true, false}), onEveryTileLayer("cornerNE")},
        {"cornerSE", tile(false, false, {}, {false, false, false, true}), onEveryTileLayer("cornerSE")},
        {"thinWhite", materialsOf(builders.lightPieces()(true, false, false, false, origin)(start).second),
         {"lights/thinWhite"}},
        {"thinCold", materialsOf(builders.lightPieces()(false, true, false, false, origin)(start).second),
         {"lights/thinCold"}},
        {"thinWarm", materialsOf(builders.lightPieces()(false, false, true, false, origin)(start).second),
         {"lights/thinWarm"}},
        {"wideCold", materialsOf(builders.lightPieces()(false, false, false, true, origin)(start).second),
         {"lights/wideCold"}},
        {"startsOnFloor", materialsOf(builders.stairPieces()(true, false, {}, origin)(start).second),
         {"stairs/startsOnFloor"}},
        {"endsAtTop", materialsOf(builders.stairPieces()(false, true, {}, origin)(start).second), {"stairs/endsAtTop"}},
        {"dirW", materialsOf(builders.stairPieces()(false, false, {true, false, false, false}, origin)(start).second),
         {"stairs/dirW"}},
        {"dirE", materialsOf(builders.stairPieces()(false, false, {false, true, false, false}, origin)(start).second),
         {"stairs/dirE"}},
        {"dirN", materialsOf(builders.stairPieces()(false, false, {false, false, true, false}, origin)(start).second),
         {"stairs/dirN"}},
        {"dirS", materialsOf(builders.stairPieces()(false, false, {false, false, false, true}, origin)(start).second),
         {"stairs/dirS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.materials, c.expected);
    }
}

TEST(PreparedBuilders, ReferenceMapIsBuiltOnce) {
    PreparedBuilders builders(corridorFlags(), levelparts::readLevelParts(U""));
    // Both calls must return the same pointer, so the world is made on the first call and kept.
    // The world must also hold at least one brush or entity.
    const std::shared_ptr<const vmf::World> first = builders.referenceWorld();
    ASSERT_NE(first, nullptr);
    const testing::ListedWorld world = testing::listed(*first);
    EXPECT_FALSE(world.brushes.empty() && world.entities.empty());
    EXPECT_EQ(builders.referenceWorld(), first);
}

} // namespace
} // namespace tarnwick::app
