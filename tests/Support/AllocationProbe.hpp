#pragma once

#include <cstddef>

namespace tarnwick::testing {

// The size of the largest allocation through operator new since the last
// reset, so that a test can tell whether a size read from the input was
// trusted before it was checked.
void resetLargestAllocation();
std::size_t largestAllocation();

// The bytes allocated through operator new and not yet freed, and the most
// that were at once since the last reset, so that a test can tell how much
// a piece of work holds at its peak.
std::size_t liveBytes();
void resetPeakLiveBytes();
std::size_t peakLiveBytes();

} // namespace tarnwick::testing
