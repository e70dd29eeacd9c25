#pragma once

// The levels of a run, one after another: announce the level, then write
// the map of its type into its result file.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "App/PreparedBuilders.hpp"
#include "ConfigFile/ConfigEntry.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::app {

// What the levels share for the whole run.
struct LevelRun {
    const configfile::ConfigMap& config;
    std::u32string resultDir;
    int32_t seed;
    PreparedBuilders& builders;
};

// The map of one level by its ".type", reading the keys that type needs.
std::shared_ptr<const vmf::World> levelWorld(LevelRun& run, const std::u32string& name);

void generateLevels(LevelRun& run, const std::vector<std::u32string>& levelNames, std::ostream& console);

} // namespace tarnwick::app
