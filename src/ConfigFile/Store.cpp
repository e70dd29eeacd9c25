#include "ConfigFile/Store.hpp"

#include "ConfigFile/Interpret.hpp"

namespace tarnwick::configfile {

ConfigMap insertEntries(const parsing::configfile::ConfigNodes& nodes, ConfigMap map) {
    for (const ConfigNode node : nodes) {
        insertDefinitions(map, ConfigMap::root, node);
    }
    return map;
}

ConfigMap readConfig(const std::u32string& text) {
    // The tree only lives here, so it reads the caller's text in place.
    const ConfigTree root = parsing::configfile::parseConfigBorrowed(text);
    return insertEntries(root.ruleChildren(), {});
}

} // namespace tarnwick::configfile
