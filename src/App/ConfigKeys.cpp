/*
 * Builds the per-level key names and reads string keys that name paths, refusing a value that
 * holds U+0000.
 */
#include "App/ConfigKeys.hpp"

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"

namespace tarnwick::app {

// Plain concatenation: the suffix brings its own point, so name "a.b" with ".type" gives
// "levels.a.b.type".
std::u32string levelKey(std::u32string_view name, std::u32string_view suffix) {
    std::u32string key = U"levels.";
    key += name;
    key += suffix;
    return key;
}

std::u32string readPathKey(const configfile::ConfigMap& config, const std::u32string& key) {
    std::u32string value = configfile::getString(config, key);
    if (value.find(U'\0') != std::u32string::npos) {
        throw FatalError("The key \"" + toUtf8(key) + "\" holds the character U+0000, which no path can hold.");
    }
    return value;
}

} // namespace tarnwick::app
