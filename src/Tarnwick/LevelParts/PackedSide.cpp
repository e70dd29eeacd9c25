/*
 * Stores a side's template in compact form relative to its direction's nodraw start plane, and
 * rebuilds the placed plane from that form. packSide keeps plane vectors and shift steps inline
 * only when they match the start plane and add nothing; otherwise it appends them to the
 * sequence's sideMore and shiftSteps tables. placePacked reads the same layout back. The two must
 * agree on the layout: `more` is 0 or 1 plus a sideMore index, and the steps sit u first, then v,
 * from firstStep.
 */
#include "Tarnwick/LevelParts/PackedSide.hpp"

#include <cstring>
#include <span>

#include "Tarnwick/LevelParts/Fold.hpp"

namespace tarnwick::levelparts::detail {

namespace {

// The vectors are compared bit for bit, so a plane counts as unchanged only when placing it from
// the start plane gives exactly the same bits; 0.0 and -0.0, for example, differ here.
bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

} // namespace

PackedSide packSide(const SideTemplate& side, Direction direction, int32_t material, Sequence& sequence) {
    const vmf::Plane& start = nodrawPlane(direction);
    const vmf::Visuals& visuals = side.plane.visuals;
    // A side without an offset stores a zero vector; hasP0Offset keeps the two cases apart.
    PackedSide packed{side.p0Offset.value_or(Vec3{0.0f, 0.0f, 0.0f}),
                      visuals.uaxis.direction,
                      visuals.vaxis.direction,
                      visuals.uaxis.scale,
                      visuals.vaxis.scale,
                      side.uShift.start,
                      side.vShift.start,
                      material,
                      0,
                      static_cast<uint8_t>(direction),
                      side.p0Offset.has_value()};
    // Extras are written only when the side's vectors differ from its start plane or a shift
    // depends on the origin; most sides skip this.
    if (!sameBits(side.plane.v1, start.v1) || !sameBits(side.plane.v2, start.v2) || !side.uShift.steps.empty() ||
        !side.vShift.steps.empty()) {
        std::vector<ShiftProgram::Step>& steps = sequence.shiftSteps;
        // firstStep is the table's size before the inserts below, so it indexes this side's first
        // u step.
        sequence.sideMore.push_back(SideMore{side.plane.v1, side.plane.v2, static_cast<uint32_t>(steps.size()),
                                             static_cast<uint32_t>(side.uShift.steps.size()),
                                             static_cast<uint32_t>(side.vShift.steps.size())});
        steps.insert(steps.end(), side.uShift.steps.begin(), side.uShift.steps.end());
        steps.insert(steps.end(), side.vShift.steps.begin(), side.vShift.steps.end());
        // The size after the push is index + 1, which keeps 0 free to mean no extras.
        packed.more = static_cast<uint32_t>(sequence.sideMore.size());
    }
    return packed;
}

vmf::Plane placePacked(const PackedSide& side, const Sequence& sequence, const std::vector<Material>& materials,
                       const Vec3& origin) {
    const vmf::Plane& start = nodrawPlane(static_cast<Direction>(side.direction));
    // Without an offset, p0 is the origin itself.
    Vec3 p0 = origin;
    if (side.hasP0Offset) {
        const Vec3& v = side.p0Offset;
        p0 = Vec3{origin[0] + v[0], origin[1] + v[1], origin[2] + v[2]};
    }
    // The start plane's vectors and, when the material is -1, its material name are used unless
    // the extras replace them.
    vmf::Plane plane{p0, start.v1, start.v2,
                     vmf::Visuals{side.material < 0 ? start.visuals.materialName
                                                    : materials[static_cast<std::size_t>(side.material)].path,
                                  vmf::TextureAxis{side.uDirection, side.uScale, side.uShift},
                                  vmf::TextureAxis{side.vDirection, side.vScale, side.vShift}}};
    if (side.more != 0) {
        const SideMore& more = sequence.sideMore[side.more - 1];
        const std::span<const ShiftProgram::Step> steps(sequence.shiftSteps);
        plane.v1 = more.v1;
        plane.v2 = more.v2;
        // Each shift is its stored start run through that axis's steps at this origin; a side
        // without extras keeps its stored shift as final.
        plane.visuals.uaxis.shift = runShift(side.uShift, steps.subspan(more.firstStep, more.uSteps), origin);
        plane.visuals.vaxis.shift =
            runShift(side.vShift, steps.subspan(more.firstStep + more.uSteps, more.vSteps), origin);
    }
    return plane;
}

} // namespace tarnwick::levelparts::detail
