#pragma once

// Keys of the run that are built or checked rather than read as they stand.

#include <string>
#include <string_view>

#include "ConfigFile/ConfigEntry.hpp"

namespace tarnwick::app {

// "levels." + name + suffix, the name exactly as listed (points included).
std::u32string levelKey(std::u32string_view name, std::u32string_view suffix);

// A string key that names a file or directory. The system would cut the
// path at a U+0000 and use another file, so that character is refused.
std::u32string readPathKey(const configfile::ConfigMap& config, const std::u32string& key);

} // namespace tarnwick::app
