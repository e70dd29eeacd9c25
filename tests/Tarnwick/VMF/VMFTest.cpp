/*
 * Checks the map model's small pieces: the key and typed value accessors of each entity property
 * alternative, the turn from level axes into map axes, and the start values of the six nodraw
 * planes. The property tests share one static list whose order (int, float, string, Vec4, Vec3)
 * both the key table and the accessor cases index into.
 */
#include "Tarnwick/VMF/VMF.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Common/FatalError.hpp"

namespace tarnwick::vmf {
namespace {

// Every start-plane texture axis must hold scale 0.25 and shift 0; only its direction differs from
// plane to plane.
void expectAxis(const TextureAxis& actual, const Vec3& direction) {
    EXPECT_EQ(actual.direction, direction);
    EXPECT_EQ(actual.scale, 0.25f);
    EXPECT_EQ(actual.shift, 0.0f);
}

// Built once; the position of each alternative here is the ownIndex the accessor cases rely on, so
// reordering it breaks both tests.
const std::vector<EntityProperty>& oneOfEachProperty() {
    static const std::vector<EntityProperty> properties = {
        EPInt{"kInt", -3},
        EPFloat{"kFloat", 0.5f},
        EPString{"kString", "logic_relay"},
        EPVec4{"kVec4", {1, 2, 3, 4}},
        EPVec3{"kVec3", {5, 6, 7}},
    };
    return properties;
}

TEST(MapModel, KeyOfEveryPropertyKind) {
    const char* keys[] = {"kInt", "kFloat", "kString", "kVec4", "kVec3"};
    for (size_t i = 0; i < oneOfEachProperty().size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(eKey(oneOfEachProperty()[i]), keys[i]);
    }
}

// Each accessor is tried on all five alternatives: on its own it must return the stored value, and
// on any other it must raise FatalError naming the accessor.
TEST(MapModel, ValueAccessorsReadOnlyTheirOwnKind) {
    struct Case {
        const char* accessor;
        size_t ownIndex;
        std::function<void(const EntityProperty&)> read;
    };
    const Case cases[] = {
        {"eInt", 0, [](const EntityProperty& p) { EXPECT_EQ(eInt(p), -3); }},
        {"eFloat", 1, [](const EntityProperty& p) { EXPECT_EQ(eFloat(p), 0.5f); }},
        {"eString", 2, [](const EntityProperty& p) { EXPECT_EQ(eString(p), "logic_relay"); }},
        {"eVec4", 3,
         [](const EntityProperty& p) { EXPECT_EQ(eVec4(p), (Vec4{1, 2, 3, 4})); }},
        {"eVec3", 4, [](const EntityProperty& p) { EXPECT_EQ(eVec3(p), (Vec3{5, 6, 7})); }},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < oneOfEachProperty().size(); ++i) {
            SCOPED_TRACE(std::string(c.accessor) + " on alternative " + std::to_string(i));
            const EntityProperty& property = oneOfEachProperty()[i];
            if (i == c.ownIndex) {
                c.read(property);
                continue;
            }
            try {
                c.read(property);
                ADD_FAILURE() << "no error";
            } catch (const FatalError& e) {
                EXPECT_EQ(std::string(e.what()), std::string("No match in record selector ") + c.accessor);
            }
        }
    }
}

// (x, y, z) becomes (x, -z, y), so {1, 2, 3} gives {1, -3, 2}; negating a zero up part yields -0,
// which is why only the middle part of the turned zero vector carries a sign bit.
TEST(MapModel, ToVmfCoordsSwapsAndNegatesUp) {
    EXPECT_EQ(toVmfCoords(Vec3{1, 2, 3}), (Vec3{1, -3, 2}));
    const Vec3 zero = toVmfCoords(Vec3{0, 0, 0});
    EXPECT_EQ(zero, (Vec3{0, 0, 0}));
    EXPECT_FALSE(std::signbit(zero[0]));
    EXPECT_TRUE(std::signbit(zero[1]));
    EXPECT_FALSE(std::signbit(zero[2]));
}

// Each start plane is checked against its own edges and axis directions, while origin, material,
// axis scale and shift are the same for all six.
TEST(MapModel, NodrawPlanesHoldTheirStartValues) {
    struct Case {
        const char* name;
        const Plane& plane;
        Vec3 v1, v2, u, v;
    };
    const Case cases[] = {
        {"B", nodrawPlaneB(), {16, 0, 0}, {0, 0, 16}, {-1, 0, 0}, {0, 0, 1}},
        {"T", nodrawPlaneT(), {16, 0, 0}, {0, 0, -16}, {1, 0, 0}, {0, 0, 1}},
        {"W", nodrawPlaneW(), {0, 0, 16}, {0, 16, 0}, {0, 0, 1}, {0, -1, 0}},
        {"E", nodrawPlaneE(), {0, 0, 16}, {0, -16, 0}, {0, 0, -1}, {0, -1, 0}},
        {"N", nodrawPlaneN(), {16, 0, 0}, {0, -16, 0}, {-1, 0, 0}, {0, -1, 0}},
        {"S", nodrawPlaneS(), {16, 0, 0}, {0, 16, 0}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plane.p0, (Vec3{0, 0, 0}));
        EXPECT_EQ(c.plane.v1, c.v1);
        EXPECT_EQ(c.plane.v2, c.v2);
        EXPECT_EQ(c.plane.visuals.materialName, "TOOLS/TOOLSNODRAW");
        expectAxis(c.plane.visuals.uaxis, c.u);
        expectAxis(c.plane.visuals.vaxis, c.v);
    }
}

} // namespace
} // namespace tarnwick::vmf
