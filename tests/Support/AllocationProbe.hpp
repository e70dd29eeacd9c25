#pragma once

#include <cstddef>

namespace tarnwick::testing {

// The size of the largest allocation through operator new since the last
// reset, so that a test can tell whether a size read from the input was
// trusted before it was checked.
void resetLargestAllocation();
std::size_t largestAllocation();

} // namespace tarnwick::testing
