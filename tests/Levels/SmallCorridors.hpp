#pragma once

// The piece builders bound to the small corridor model of tests/fixtures,
// as the driver binds the real one, and the map text of a level.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace tarnwick::levels {

struct CorridorBuilders {
    TilePieces tiles;
    LightPieces lights;
    StairPieces stairs;
};

inline CorridorBuilders smallCorridors() {
    common::LazyText text = common::readUtf8File(TARNWICK_SOURCE_DIR "/tests/fixtures/SmallCorridors.parts");
    const levelparts::Collection model = levelparts::readLevelPartsUtf8(common::readRestUtf8(text));
    const std::vector<std::u32string> flags{U"wallW",    U"wallE",    U"wallN",    U"wallS",
                                            U"cornerNW", U"cornerSW", U"cornerNE", U"cornerSE"};
    std::vector<std::u32string> centred{U"centerTiles"};
    centred.insert(centred.end(), flags.begin(), flags.end());
    return CorridorBuilders{
        bindTilePieces(TileSequences{levelparts::prepareSequence(model, U"corridorFloor", centred),
                                     levelparts::prepareSequence(model, U"corridorWalls", flags),
                                     levelparts::prepareSequence(model, U"corridorDetails", flags),
                                     levelparts::prepareSequence(model, U"corridorCeiling", centred)}),
        bindLightPieces(
            levelparts::prepareSequence(model, U"corridorLights", {U"thinWhite", U"thinCold", U"thinWarm", U"wideCold"})),
        bindStairPieces(levelparts::prepareSequence(model, U"corridorStairs",
                                                    {U"startsOnFloor", U"endsAtTop", U"dirW", U"dirE", U"dirN", U"dirS"})),
    };
}

inline std::string mapText(const vmf::World& world) {
    StringSink sink;
    vmf::showsWorld(world, sink);
    return sink.text();
}

inline std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// How many sides of the map show the material.
inline std::size_t sidesOf(std::string_view text, const std::string& material) {
    return occurrences(text, "\"material\" \"" + material + "\"\r\n");
}

// The values of every line "key" "value" of the text whose key is `key`, in
// order.
inline std::vector<std::string> valuesOf(std::string_view text, std::string_view key) {
    std::vector<std::string> values;
    const std::string prefix = "\r\n\"" + std::string(key) + "\" \"";
    for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        const std::size_t start = at + prefix.size();
        values.emplace_back(text.substr(start, text.find('"', start) - start));
    }
    return values;
}

// The materials of the sides that show one, in order, without the nodraw
// sides.
inline std::vector<std::string> markedMaterials(std::string_view text) {
    std::vector<std::string> marked;
    for (std::string& material : valuesOf(text, "material")) {
        if (material != "TOOLS/TOOLSNODRAW") {
            marked.push_back(std::move(material));
        }
    }
    return marked;
}

} // namespace tarnwick::levels
