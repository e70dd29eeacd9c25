/*
 * Builds a VMF plane for one direction from a list of plane details. applyDetails starts from that
 * direction's nodraw plane with p0 at the origin and applies the details in order through
 * applyDet, with FoldState carrying the plane and the index of the latest material. Texture shifts
 * grow by the dot product of an axis sum with the origin and wrap by a material's width.
 * sideTemplate folds once at origin zero and keeps the p0 offset and the shift steps, so placeSide
 * can rebuild the plane at any origin. sideFault picks the fault to report for the details.
 */
#include "Tarnwick/LevelParts/Fold.hpp"

#include <limits>
#include <string>

#include "Common/Helpers.hpp"
#include "LinAlg/Rotation2.hpp"

namespace tarnwick::levelparts::detail {

namespace {

// The shift sums are formed with a 64-bit significand and rounded once.
static_assert(std::numeric_limits<long double>::digits == 64, "the shift sums need a 64-bit significand");


// A negative position, or one at or past the end, stops the fold with a FatalError naming the
// position and the material count.
const Material& materialAt(const FoldContext& context, int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= context.materials.size()) {
        throw FatalError("material position " + std::to_string(position) + " is outside the " +
                         std::to_string(context.materials.size()) + " materials of the model");
    }
    return context.materials[static_cast<std::size_t>(position)];
}

// s + a . o with one rounding, wrapped into [0, width].
float addedShift(const Vec3& o, float shift, const Vec3& a, float width) {
    // The dot product is summed in long double, x and y first, then z, and added to the shift
    // before one rounding to float. For example, shift 0.5, a = (1, 0, 0) and o = (3, 0, 0) give
    // 3.5, which modFrac then wraps by width.
    const long double d = (static_cast<long double>(a[0]) * o[0] + static_cast<long double>(a[1]) * o[1]) +
                          static_cast<long double>(a[2]) * o[2];
    const float x = static_cast<float>(static_cast<long double>(shift) + d);
    return common::modFrac(x, width);
}

float addedShift(const FoldContext& context, float shift, const AxisSum& sum, float width) {
    if (sum.fault) {
        // A later mShift replaces this shift unread (sideFault checked it).
        return std::numeric_limits<float>::quiet_NaN();
    }
    return addedShift(context.origin, shift, sum.value, width);
}

// matIdx -1 means no DMat has been applied yet, so the shift wraps by 1. Otherwise the chosen
// integer field of that material is the width: first for u, second for v.
float wrapWidth(const FoldContext& context, int32_t matIdx, int32_t Material::*integer) {
    if (matIdx == -1) {
        return 1.0f;
    }
    return static_cast<float>(materialAt(context, matIdx).*integer);
}

// Rotates the components i and j of a direction as the pair (v[i], v[j]).
void rotatePair(Vec3& v, float degrees, int i, int j) {
    const linalg::Vec2 turned = linalg::rotateDeg2(degrees, linalg::Vec2{v[i], v[j]});
    v[i] = turned[0];
    v[j] = turned[1];
}

// Both texture axes turn by the same angle in the same component pair, so the angle between them
// is kept. H turns (z, x), P turns (y, z) and B turns (x, y).
void rotateAxes(vmf::Visuals& visuals, float degrees, int i, int j) {
    rotatePair(visuals.uaxis.direction, degrees, i, j);
    rotatePair(visuals.vaxis.direction, degrees, i, j);
}

// Gathers applyDet's lambdas into one visitor for std::visit; the deduction guide below lets the
// braced list deduce the lambda types.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

// Applies the steps in order, each one rounded and wrapped on its own, as DMUAdd and DMVAdd
// details are at this origin. An empty span returns start unchanged.
float runShift(float start, std::span<const ShiftProgram::Step> steps, const Vec3& origin) {
    float shift = start;
    for (const ShiftProgram::Step& step : steps) {
        shift = addedShift(origin, shift, step.sum, step.width);
    }
    return shift;
}

// S is returned after the switch, so every path returns a plane, and a value outside the six cases
// also gets the S plane.
const vmf::Plane& nodrawPlane(Direction direction) {
    switch (direction) {
    case Direction::B:
        return vmf::nodrawPlaneB();
    case Direction::T:
        return vmf::nodrawPlaneT();
    case Direction::W:
        return vmf::nodrawPlaneW();
    case Direction::E:
        return vmf::nodrawPlaneE();
    case Direction::N:
        return vmf::nodrawPlaneN();
    case Direction::S:
        break;
    }
    return vmf::nodrawPlaneS();
}

vmf::Plane startPlane(const Vec3& origin, Direction direction) {
    vmf::Plane plane = nodrawPlane(direction);
    plane.p0 = origin;
    return plane;
}

// Details act in list order on the plane built so far. DMShift replaces both shifts, and DMUAdd
// and DMVAdd add to the current shift, wrapping by the material that the latest DMat chose.
void applyDet(const FoldContext& context, FoldState& state, const PlaneDetail& detail) {
    vmf::Plane& plane = state.plane;
    vmf::Visuals& visuals = plane.visuals;
    std::visit(Overloaded{
                   [&](const DP0& d) {
                       const Vec3& o = context.origin;
                       plane.p0 = Vec3{o[0] + d.value[0], o[1] + d.value[1], o[2] + d.value[2]};
                   },
                   [&](const DUV& d) {
                       plane.v1 = d.v1;
                       plane.v2 = d.v2;
                   },
                   [&](const DMat& d) {
                       visuals.materialName = materialAt(context, d.position.value).path;
                       state.matIdx = d.position.value;
                   },
                   [&](const DMUV& d) {
                       visuals.uaxis.direction = d.u;
                       visuals.vaxis.direction = d.v;
                   },
                   [&](const DMScale& d) {
                       visuals.uaxis.scale = d.value[0];
                       visuals.vaxis.scale = d.value[1];
                   },
                   [&](const DMShift& d) {
                       visuals.uaxis.shift = d.value[0];
                       visuals.vaxis.shift = d.value[1];
                   },
                   [&](const DMUVRotH& d) { rotateAxes(visuals, d.degrees, 2, 0); },
                   [&](const DMUVRotP& d) { rotateAxes(visuals, d.degrees, 1, 2); },
                   [&](const DMUVRotB& d) { rotateAxes(visuals, d.degrees, 0, 1); },
                   [&](const DMUAdd& d) {
                       visuals.uaxis.shift = addedShift(context, visuals.uaxis.shift, d.sum,
                                                        wrapWidth(context, state.matIdx, &Material::first));
                   },
                   [&](const DMVAdd& d) {
                       visuals.vaxis.shift = addedShift(context, visuals.vaxis.shift, d.sum,
                                                        wrapWidth(context, state.matIdx, &Material::second));
                   },
               },
               detail);
}

vmf::Plane applyDetails(const FoldContext& context, const std::vector<PlaneDetail>& details, vmf::Plane start) {
    // matIdx starts at -1, so an add that comes before any DMat wraps by 1.
    FoldState state{-1, std::move(start)};
    for (const PlaneDetail& detail : details) {
        applyDet(context, state, detail);
    }
    return std::move(state.plane);
}

SideTemplate sideTemplate(const std::vector<Material>& materials, Direction direction,
                          const std::vector<PlaneDetail>& details) {
    const Vec3 zero{0.0f, 0.0f, 0.0f};
    const FoldContext context{zero, materials};
    SideTemplate side{applyDetails(context, details, startPlane(zero, direction)), std::nullopt, {}, {}};
    // Tracks state.matIdx from applyDet, so each step keeps the width that is current at its place
    // in the list.
    int32_t matIdx = -1;
    for (const PlaneDetail& detail : details) {
        if (const auto* p0 = std::get_if<DP0>(&detail)) {
            side.p0Offset = p0->value;
        } else if (const auto* mat = std::get_if<DMat>(&detail)) {
            matIdx = mat->position.value;
        } else if (const auto* shift = std::get_if<DMShift>(&detail)) {
            // An mShift restarts both programs and drops earlier steps, as applyDet replaces the
            // shift there.
            side.uShift = {shift->value[0], {}};
            side.vShift = {shift->value[1], {}};
        } else if (const auto* add = std::get_if<DMUAdd>(&detail)) {
            side.uShift.steps.push_back({add->sum.value, wrapWidth(context, matIdx, &Material::first)});
        } else if (const auto* add = std::get_if<DMVAdd>(&detail)) {
            side.vShift.steps.push_back({add->sum.value, wrapWidth(context, matIdx, &Material::second)});
        }
    }
    return side;
}

// Gives the p0 and shifts that applyDetails would give at this origin. p0 is the origin plus the
// last DP0 offset, else the origin. For example, start 0.25 with one step a = (0.5, 0, 0), width 2
// and origin (3, 0, 0) gives 1.75 before wrapping.
vmf::Plane placeSide(const SideTemplate& side, const Vec3& origin) {
    vmf::Plane plane = side.plane;
    if (side.p0Offset) {
        const Vec3& v = *side.p0Offset;
        plane.p0 = Vec3{origin[0] + v[0], origin[1] + v[1], origin[2] + v[2]};
    } else {
        plane.p0 = origin;
    }
    plane.visuals.uaxis.shift = runShift(side.uShift.start, side.uShift.steps, origin);
    plane.visuals.vaxis.shift = runShift(side.vShift.start, side.vShift.steps, origin);
    return plane;
}

// A DMat position fault is returned at once. For each shift axis, only the first add fault since
// the latest DMShift is kept, because that DMShift clears both axes. A u fault is reported before
// a v fault, and a default Fault is returned when neither is set.
Fault sideFault(const std::vector<PlaneDetail>& details) {
    Fault uShift;
    Fault vShift;
    for (const PlaneDetail& detail : details) {
        if (const auto* mat = std::get_if<DMat>(&detail); mat != nullptr && mat->position.fault) {
            return mat->position.fault;
        }
        if (std::holds_alternative<DMShift>(detail)) {
            uShift = nullptr;
            vShift = nullptr;
        } else if (const auto* add = std::get_if<DMUAdd>(&detail); add != nullptr && !uShift) {
            uShift = add->sum.fault;
        } else if (const auto* add = std::get_if<DMVAdd>(&detail); add != nullptr && !vShift) {
            vShift = add->sum.fault;
        }
    }
    return uShift ? uShift : vShift;
}

} // namespace tarnwick::levelparts::detail
