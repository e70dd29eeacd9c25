#include "ConfigFile/Store.hpp"

#include "ConfigFile/Interpret.hpp"

namespace tarnwick::configfile {

ConfigMap insertEntries(const std::vector<ConfigTree>& nodes, ConfigMap map) {
    for (const ConfigTree& node : nodes) {
        for (auto& [key, entry] : interpret(U"", node)) {
            map[std::move(key)].push_front(std::move(entry));
        }
    }
    return map;
}

ConfigMap readConfig(const std::u32string& text) {
    const ConfigTree root = parsing::configfile::parseConfig(text);
    return insertEntries(root.ruleChildren(), {});
}

} // namespace tarnwick::configfile
