#pragma once

#include <string>

namespace tarnwick::common::oracle {

// The map text of a number as the first, plainly string-built writer made
// it, with the digits taken from the step-by-step reference generator: the
// text that faster number writing must match.
std::string showNumber(float x);

} // namespace tarnwick::common::oracle
