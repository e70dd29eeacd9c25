#include "ConfigFile/Store.hpp"

#include "Common/Utf8.hpp"
#include "ConfigFile/Interpret.hpp"

namespace tarnwick::configfile {

ConfigMap insertEntries(const parsing::configfile::ConfigNodes& nodes, ConfigMap map) {
    for (const ConfigNode node : nodes) {
        insertDefinitions(map, ConfigMap::root, node);
    }
    return map;
}

ConfigMap readConfig(std::u32string text) {
    return readConfigUtf8(common::packAndFree(text));
}

ConfigMap readConfigUtf8(std::string_view text) {
    // The tree only lives here, so it reads the caller's text in place.
    const ConfigTree root = parsing::configfile::parseConfigUtf8Borrowed(text);
    return insertEntries(root.ruleChildren(), {});
}

} // namespace tarnwick::configfile
