#pragma once

// The seed of a run: `seed.value` when `seed.specified` is true, else drawn
// from the clock.

#include <cstdint>
#include <string>

#include "ConfigFile/ConfigEntry.hpp"

namespace tarnwick::app {

int32_t runSeed(const configfile::ConfigMap& config);

// "Seed: " and the seed in decimal.
std::string seedLine(int32_t seed);

} // namespace tarnwick::app
