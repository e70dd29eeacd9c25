#pragma once

// How a side's plane details shape it: the side starts as the nodraw plane of
// its direction placed at the instance origin, and each detail changes it in
// file order.

#include <cstdint>
#include <span>
#include <vector>

#include "Tarnwick/LevelParts/Model.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levelparts::detail {

struct FoldContext {
    Vec3 origin;
    const std::vector<Material>& materials;
};

struct FoldState {
    int32_t matIdx; // -1 until a mat detail on this side
    vmf::Plane plane;
};

// The nodraw plane a side of this direction starts from.
const vmf::Plane& nodrawPlane(Direction direction);

vmf::Plane startPlane(const Vec3& origin, Direction direction);

void applyDet(const FoldContext& context, FoldState& state, const PlaneDetail& detail);

// Runs on a side that holds no fault (Plane::fault is null).
vmf::Plane applyDetails(const FoldContext& context, const std::vector<PlaneDetail>& details, vmf::Plane start);

// The template of a side without a fault.
SideTemplate sideTemplate(const std::vector<Material>& materials, Direction direction,
                          const std::vector<PlaneDetail>& details);

// The side at an origin: the same plane as applyDetails gives.
// Not called by the run, which places packed sides: the plain form they are tested against (PackedSideTest.cpp).
vmf::Plane placeSide(const SideTemplate& side, const Vec3& origin);

// A shift at an origin: from `start`, each step's sum added and wrapped.
float runShift(float start, std::span<const ShiftProgram::Step> steps, const Vec3& origin);

// The first fault the writer would meet in a side with these details: every
// mat is resolved when the side is produced, then the u shift, then the v
// shift is needed. A shift is needed from the last mShift on: the axis sums
// of mUAdd/mVAdd before it are never computed.
Fault sideFault(const std::vector<PlaneDetail>& details);

} // namespace tarnwick::levelparts::detail
