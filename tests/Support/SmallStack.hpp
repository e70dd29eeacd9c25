#pragma once

#include <cstddef>
#include <functional>

namespace tarnwick::testing {

// Runs f on a thread whose stack holds `bytes`, and passes on what f throws:
// work that recursed once per nesting level would overflow it.
void runOnSmallStack(std::size_t bytes, const std::function<void()>& f);

} // namespace tarnwick::testing
