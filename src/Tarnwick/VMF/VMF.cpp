/*
 * Reads entity properties and supplies the six nodraw start planes. The five value accessors share
 * selectOrFail, which hands back the asked-for alternative of the variant or throws a FatalError
 * naming the accessor, while eKey reads the key that every alternative carries. Each nodrawPlane
 * getter keeps a function-local static built by nodrawPlane on its first call, so every later call
 * returns a reference to the same plane.
 */
#include "Tarnwick/VMF/VMF.hpp"

#include "Common/FatalError.hpp"

namespace tarnwick::vmf {

namespace {

// The reference points into the property itself; eFloat on an EPInt, say, throws "No match in
// record selector eFloat".
template <class Alternative>
const Alternative& selectOrFail(const EntityProperty& property, const char* accessor) {
    if (const auto* alternative = std::get_if<Alternative>(&property)) {
        return *alternative;
    }
    throw FatalError(std::string("No match in record selector ") + accessor);
}

// Corner at the origin; nodrawPlaneB's points come out (0,0,0), (0,0,16), (16,0,0), with both
// texture axes at scale 0.25 and shift 0.
Plane nodrawPlane(Vec3 v1, Vec3 v2, Vec3 uDirection, Vec3 vDirection) {
    return Plane{{0, 0, 0}, v1, v2, Visuals{"TOOLS/TOOLSNODRAW", {uDirection, 0.25f, 0}, {vDirection, 0.25f, 0}}};
}

} // namespace

const std::string& eKey(const EntityProperty& property) {
    return std::visit([](const auto& alternative) -> const std::string& { return alternative.eKey; }, property);
}

int32_t eInt(const EntityProperty& property) {
    return selectOrFail<EPInt>(property, "eInt").eInt;
}

float eFloat(const EntityProperty& property) {
    return selectOrFail<EPFloat>(property, "eFloat").eFloat;
}

const std::string& eString(const EntityProperty& property) {
    return selectOrFail<EPString>(property, "eString").eString;
}

const Vec4& eVec4(const EntityProperty& property) {
    return selectOrFail<EPVec4>(property, "eVec4").eVec4;
}

const Vec3& eVec3(const EntityProperty& property) {
    return selectOrFail<EPVec3>(property, "eVec3").eVec3;
}

const Plane& nodrawPlaneB() {
    static const Plane plane = nodrawPlane({16, 0, 0}, {0, 0, 16}, {-1, 0, 0}, {0, 0, 1});
    return plane;
}

const Plane& nodrawPlaneT() {
    static const Plane plane = nodrawPlane({16, 0, 0}, {0, 0, -16}, {1, 0, 0}, {0, 0, 1});
    return plane;
}

const Plane& nodrawPlaneW() {
    static const Plane plane = nodrawPlane({0, 0, 16}, {0, 16, 0}, {0, 0, 1}, {0, -1, 0});
    return plane;
}

const Plane& nodrawPlaneE() {
    static const Plane plane = nodrawPlane({0, 0, 16}, {0, -16, 0}, {0, 0, -1}, {0, -1, 0});
    return plane;
}

const Plane& nodrawPlaneN() {
    static const Plane plane = nodrawPlane({16, 0, 0}, {0, -16, 0}, {-1, 0, 0}, {0, -1, 0});
    return plane;
}

const Plane& nodrawPlaneS() {
    static const Plane plane = nodrawPlane({16, 0, 0}, {0, 16, 0}, {1, 0, 0}, {0, -1, 0});
    return plane;
}

} // namespace tarnwick::vmf
