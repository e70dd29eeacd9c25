/*
 * Builds each listed level's map by its ".type" and writes it to the level's result file,
 * announcing each level first. Pieces come from the run's shared builders, so each is prepared
 * once per run.
 */
#include "App/LevelLoop.hpp"

#include <optional>
#include <utility>

#include "App/ConfigKeys.hpp"
#include "App/Console.hpp"
#include "App/Paths.hpp"
#include "App/RandomStream.hpp"
#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/MazeLevel.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace tarnwick::app {

namespace {

using configfile::getBool;
using configfile::getFloat;
using configfile::getInt;
using configfile::getString;

// The level's wrap flags, read (X, then Z) when the cells first need them
// and kept for any later call.
levels::WrapAroundSource wrapKeys(const configfile::ConfigMap& config, const std::u32string& name) {
    // Held through a shared pointer so every copy of the returned function shares one cache;
    // config is captured by reference and must outlive the source.
    auto read = std::make_shared<std::optional<levels::WrapAround>>();
    return [&config, name, read] {
        if (!*read) {
            const bool x = getBool(config, levelKey(name, U".wrapAroundX"));
            const bool z = getBool(config, levelKey(name, U".wrapAroundZ"));
            *read = levels::WrapAround{x, z};
        }
        return **read;
    };
}

} // namespace

std::shared_ptr<const vmf::World> levelWorld(LevelRun& run, const std::u32string& name) {
    const configfile::ConfigMap& config = run.config;
    const std::u32string type = getString(config, levelKey(name, U".type"));
    if (type == U"ascend") {
        // The type is recognised but ends the run before any key of its own is read.
        throw FatalError("Level type not implemented yet.");
    }
    if (type == U"game of life") {
        const int32_t cellsW = getInt(config, levelKey(name, U".cellsW"));
        const int32_t cellsL = getInt(config, levelKey(name, U".cellsL"));
        const float cellSize = getFloat(config, levelKey(name, U".cellSize"));
        const levels::TilePieces& tiles = run.builders.tilePieces();
        const levels::LightPieces& lights = run.builders.lightPieces();
        const levels::CellPieces& cells = run.builders.cellPieces();
        return std::make_shared<const vmf::World>(
            levels::lifeLevel(tiles, lights, cells, cellsW, cellsL, cellSize, wrapKeys(config, name)));
    }
    if (type == U"maze") {
        const int32_t cellsW = getInt(config, levelKey(name, U".cellsW"));
        const int32_t cellsL = getInt(config, levelKey(name, U".cellsL"));
        const levels::TilePieces& tiles = run.builders.tilePieces();
        const levels::LightPieces& lights = run.builders.lightPieces();
        // Every maze starts at the stream's first element.
        RandomFloats stream(run.seed);
        // A fresh stream per maze means two maze levels of the same size get the same draws.
        return std::make_shared<const vmf::World>(levels::genMaze(tiles, lights, cellsW, cellsL, stream));
    }
    if (type == U"reference") {
        return run.builders.referenceWorld();
    }
    // Also reached for a type in a different case or with extra spaces, since the comparisons are
    // exact.
    throw FatalError("Invalid level type \"" + toUtf8(type) + "\".");
}

void generateLevels(LevelRun& run, const std::vector<std::u32string>& levelNames, std::ostream& console) {
    for (const std::u32string& name : levelNames) {
        print(console, "\nGenerating level \"" + toUtf8(name) + "\"...\n");
        // The result key is read and checked before the world is built, so a bad path fails before
        // any generation.
        const std::u32string result = readPathKey(run.config, levelKey(name, U".result"));
        const std::string path = toUtf8(joinPath(run.resultDir, result));
        // The old file stays until the new map is complete.
        common::writeUtf8File(path, [&](TextSink& out) {
            // Built inside the writer's callback; held by shared pointer because a reference level
            // returns the world cached in the builders rather than a new one.
            const std::shared_ptr<const vmf::World> world = levelWorld(run, name);
            vmf::showsWorld(*world, out);
        });
    }
}

} // namespace tarnwick::app
