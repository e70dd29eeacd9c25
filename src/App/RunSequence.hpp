#pragma once

// One run, from the banner to "Done.": the configuration, both models, the
// compile batch file, the seed, then every listed level.

#include <ostream>
#include <string>
#include <vector>

namespace tarnwick::app {

inline constexpr const char* versionText = "0.0.0-WIP @ 2015-08-17";

// Takes the arguments without the program name; only the first is used.
// Progress lines go to console; every failure throws.
void runLevels(const std::vector<std::string>& arguments, std::ostream& console);

} // namespace tarnwick::app
