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

struct Plane {
    Direction direction;
    std::vector<PlaneDetail> details;
    // The first fault the writer would meet in this side, if any; the
    // template is made only for a side without one.
    Fault fault;
    SideTemplate placed;
};

struct Brush {
    std::vector<Plane> bPlanes;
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

struct Sequence {
    std::u32string name;
    std::unordered_map<std::u32string, Held<int32_t>> parameters;
    // lists[0] is the body; if-blocks name their branches by index.
    std::vector<std::vector<Content>> lists;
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
