#pragma once

// The compile batch file: per compiled level an echo line and one call of
// each map compiler (BSP, VIS, RAD), then "@exit /b"; CR LF line ends.

#include <string>
#include <vector>

#include "Common/TextSink.hpp"
#include "ConfigFile/ConfigEntry.hpp"

namespace tarnwick::app {

// Streams the text into out, reading each key when the text reaches it: a
// level's ".compile" for every name, the compiler keys once (at the first
// compiled level), a level's ".result" at its BSP line. A value that would
// break the file's lines, or the quotes around a path, is refused.
void batchText(const configfile::ConfigMap& config, const std::vector<std::u32string>& levelNames, TextSink& out);

} // namespace tarnwick::app
