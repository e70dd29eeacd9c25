#pragma once

// The map of one level as the builders assemble it, bottom-up, and as the
// writer reads it. Coordinates are in the internal axes (y up); the writer
// turns side points and texture directions into map axes. The long lists (a
// world's solids, entities and groups, an entity's connections) may be made
// on demand while the writer walks them, so a map is never held whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/ProducedList.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::vmf {

using linalg::Vec3;
using linalg::Vec4;

// A texture axis is a plain triple: direction, scale, shift.
struct TextureAxis {
    Vec3 direction;
    float scale;
    float shift;
};

struct Visuals {
    std::string materialName;
    TextureAxis uaxis;
    TextureAxis vaxis;
};

// One side: its points are p0, p0 + v2 and p0 + v1, in that order.
struct Plane {
    Vec3 p0;
    Vec3 v1;
    Vec3 v2;
    Visuals visuals;
};

struct Editor {
    int32_t groupid;
};

struct Brush {
    std::vector<Plane> planes;
    std::optional<Editor> editor = std::nullopt;
    // A model fault that spoils this solid, held until the writer reaches the
    // solid: a model's faults surface only in the parts a level writes, and
    // the first one written is the one reported.
    std::shared_ptr<const FatalError> fault = nullptr;
};

struct EPInt {
    std::string eKey;
    int32_t eInt;
};

struct EPFloat {
    std::string eKey;
    float eFloat;
};

struct EPString {
    std::string eKey;
    std::string eString;
};

struct EPVec4 {
    std::string eKey;
    Vec4 eVec4;
};

// Entity vectors are kept in map axes already: the writer converts nothing.
struct EPVec3 {
    std::string eKey;
    Vec3 eVec3;
};

using EntityProperty = std::variant<EPInt, EPFloat, EPString, EPVec4, EPVec3>;

struct EConnection {
    std::string output;
    std::string target;
    std::string input;
    std::string param;
    float delay;
    int32_t times;
};

struct Entity {
    std::vector<EntityProperty> properties;
    // Kept in the order they were built; the writer prints them last first.
    common::IndexedList<EConnection> connections;
    std::vector<Brush> brushes;
    std::optional<Editor> editor = std::nullopt;
};

// `extra` is always empty and never written.
struct Group {
    int32_t id;
    std::optional<std::string> extra = std::nullopt;
};

struct World {
    common::ProducedList<Brush> brushes;
    common::ProducedList<Entity> entities;
    common::ProducedList<Group> groups;
};

// Not called by the run (eKey, eInt .. eVec3): map-model operations, exercised by tests/Tarnwick/VMF/VMFTest.cpp.
// The key of any property.
const std::string& eKey(const EntityProperty& property);

// The value of one alternative; any other alternative is a fatal
// "No match in record selector" error naming the accessor.
int32_t eInt(const EntityProperty& property);
float eFloat(const EntityProperty& property);
const std::string& eString(const EntityProperty& property);
const Vec4& eVec4(const EntityProperty& property);
const Vec3& eVec3(const EntityProperty& property);

// Internal axes (y up) to map axes: (a, b, c) becomes (a, -c, b).
template <class T>
constexpr linalg::Vec<T, 3> toVmfCoords(const linalg::Vec<T, 3>& v) {
    return {v[0], -v[2], v[1]};
}

// The start planes of the six side directions, built once on first use.
const Plane& nodrawPlaneB();
const Plane& nodrawPlaneT();
const Plane& nodrawPlaneW();
const Plane& nodrawPlaneE();
const Plane& nodrawPlaneN();
const Plane& nodrawPlaneS();

} // namespace tarnwick::vmf
