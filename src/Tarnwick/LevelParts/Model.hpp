#pragma once

// The inside of a loaded model: its materials and sequences as read from the
// parse tree, with every fault held in place of the value it spoils.
// Nested contents live in one list table per sequence and refer to each other
// by index, so no structure here nests C++ objects as deep as the file's
// if-blocks (which would overflow the stack when it is destroyed).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Common/FatalError.hpp"
#include "LinAlg/Shapes.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levelparts::detail {

using linalg::Vec2;
using linalg::Vec3;

using Fault = std::shared_ptr<const FatalError>;

Fault makeFault(const std::string& message);

// A value or the fault that took its place.
template <class T>
struct Held {
    T value{};
    Fault fault;
};

struct Material {
    std::string path; // UTF-8, as the map writes it
    int32_t first;    // wraps the u texture shift
    int32_t second;   // wraps the v texture shift
};

enum class Direction { B, T, W, E, N, S };

// A sum of signed multiples of the axes; a coefficient the reader could not
// convert leaves the fault of the first such coefficient met when the
// components are taken x, y, z.
struct AxisSum {
    Vec3 value;
    Fault fault;
};

struct DP0 {
    Vec3 value;
};
struct DUV {
    Vec3 v1;
    Vec3 v2;
};
struct DMat {
    Held<int32_t> position; // in the collection's materials
};
struct DMUV {
    Vec3 u;
    Vec3 v;
};
struct DMScale {
    Vec2 value;
};
struct DMShift {
    Vec2 value;
};
struct DMUVRotH {
    float degrees;
};
struct DMUVRotP {
    float degrees;
};
struct DMUVRotB {
    float degrees;
};
struct DMUAdd {
    AxisSum sum;
};
struct DMVAdd {
    AxisSum sum;
};

using PlaneDetail =
    std::variant<DP0, DUV, DMat, DMUV, DMScale, DMShift, DMUVRotH, DMUVRotP, DMUVRotB, DMUAdd, DMVAdd>;

// The part of a side's texture shift that depends on the instance origin:
// from `start`, each sum is added and wrapped in turn.
struct ShiftProgram {
    struct Step {
        Vec3 sum;
        float width;
    };
    float start = 0.0f;
    std::vector<Step> steps;
};

// A side with its details applied once, for any origin: placing it sets p0
// and runs the two shift programs; everything else is already final.
struct SideTemplate {
    vmf::Plane plane;
    std::optional<Vec3> p0Offset;
    ShiftProgram uShift;
    ShiftProgram vShift;
};

// A brush's sides are a run of its sequence's packed sides (see
// PackedSide.hpp); they are only kept when no side holds a fault.
struct Brush {
    uint32_t firstSide;
    uint32_t sideCount;
    // The first fault of its sides, in side order.
    Fault fault;
};

struct ConditionTerm {
    bool negated;
    Held<int32_t> position; // in the parameter table
    std::u32string name;    // for the index error
};

// OR of AND-groups; neither list is ever empty.
using Condition = std::vector<std::vector<ConditionTerm>>;

using ListId = uint32_t;

struct IfBlock {
    Condition iCondition;
    ListId iIfContents;
    std::optional<ListId> iElseContents; // absent when the else part holds nothing
};

using Content = std::variant<Brush, IfBlock>;

// A side's template as a model keeps it: most sides differ from the start
// plane of their direction only in their offset, texture axes, scales,
// material and shifts, which fit in 64 bytes; the plane vectors of a side
// that sets its own, and the axis sums its shifts add, are kept beside it
// (PackedSide.hpp packs and places them).
struct PackedSide {
    Vec3 p0Offset;
    Vec3 uDirection;
    Vec3 vDirection;
    float uScale;
    float vScale;
    float uShift; // the start of the u shift
    float vShift;
    int32_t material;  // its place in the materials, or -1 for the start plane's own
    uint32_t more;     // 0, or 1 + the place of its SideMore
    uint8_t direction; // a Direction
    bool hasP0Offset;
};

struct SideMore {
    Vec3 v1;
    Vec3 v2;
    // The steps of the u shift, then those of the v shift.
    uint32_t firstStep;
    uint32_t uSteps;
    uint32_t vSteps;
};

struct Sequence {
    std::u32string name;
    std::unordered_map<std::u32string, Held<int32_t>> parameters;
    // lists[0] is the body; if-blocks name their branches by index.
    std::vector<std::vector<Content>> lists;
    // The sides of its brushes, with what some of them keep beside.
    std::vector<PackedSide> sides;
    std::vector<SideMore> sideMore;
    std::vector<ShiftProgram::Step> shiftSteps;
};

struct CollectionData {
    std::vector<Material> materials;
    std::unordered_map<std::u32string, Held<std::shared_ptr<const Sequence>>> sequences;
};

struct PreparedData {
    std::shared_ptr<const CollectionData> collection;
    Held<std::shared_ptr<const Sequence>> sequence;
    // One per argument name, in argument order; looked up in the sequence's
    // parameter table when the sequence resolved.
    std::vector<Held<int32_t>> argumentPositions;
    std::vector<std::u32string> argumentNames;
};

} // namespace tarnwick::levelparts::detail
