/*
 * Chooses a run's seed from the configuration or the clock, and formats the line that reports it.
 */
#include "App/Seed.hpp"

#include "App/RandomStream.hpp"
#include "ConfigFile/Lookup.hpp"

namespace tarnwick::app {

int32_t runSeed(const configfile::ConfigMap& config) {
    if (configfile::getBool(config, U"seed.specified")) {
        return configfile::getInt(config, U"seed.value");
    }
    return clockSeed();
}

std::string seedLine(int32_t seed) { return "Seed: " + std::to_string(seed); }

} // namespace tarnwick::app
