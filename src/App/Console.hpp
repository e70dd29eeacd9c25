#pragma once

// Progress lines on standard output.

#include <ostream>
#include <string_view>

namespace tarnwick::app {

// Writes whole lines and flushes them. A console that cannot be written
// ends the run: its output is part of what the user asked for.
void print(std::ostream& console, std::string_view lines);

} // namespace tarnwick::app
