#pragma once

// Packing a side's template into the form a model keeps (PackedSide, in
// Model.hpp), and placing it: the plane is the one placeSide gives.

#include <cstdint>
#include <vector>

#include "Tarnwick/LevelParts/Model.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levelparts::detail {

// `material` is the place of the side's last mat, or -1. What does not fit
// goes to the sequence's side extras.
PackedSide packSide(const SideTemplate& side, Direction direction, int32_t material, Sequence& sequence);

vmf::Plane placePacked(const PackedSide& side, const Sequence& sequence, const std::vector<Material>& materials,
                       const Vec3& origin);

} // namespace tarnwick::levelparts::detail
