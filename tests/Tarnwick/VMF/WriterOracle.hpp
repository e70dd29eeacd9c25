#pragma once

#include "Common/TextSink.hpp"
#include "Support/Listed.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::vmf::oracle {

// The first, plainly string-built map writer, kept as the statement of the
// text, refusals and fault order that the streaming writer must match.
void showsWorld(const testing::ListedWorld& world, TextSink& out);

} // namespace tarnwick::vmf::oracle
