/*
 * Checks the 3D rotations about the x, y and z axes, in degrees and radians, bit for bit. Each
 * rotation turns the two components off its axis and copies the axis component unchanged, even
 * when the others become NaN. Degree multiples of 90 come out exact. Radian turns by halfPi leave
 * cosHalfPi where an exact turn would give 0.
 */
#include "LinAlg/Rotation3.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float halfPi = 0x1.921fb6p0f;
// The cosine of the float nearest pi / 2 is nonzero, so it shows which results went through
// trigonometry.
constexpr float cosHalfPi = -0x1.777a5cp-25f;

TEST(Rotation3, RotationsAboutTheAxesTurnTheOtherTwoComponents) {
    struct Case {
        const char* name;
        Vec3 (*op)();
        Vec3 expected;
    };
    // About y, z turns towards x, so 90 degrees maps (1, 2, 3) to (3, 2, -1); about x, y turns
    // towards z.
    const Case cases[] = {
        {"rotateDegZ3 90", [] { return rotateDegZ3(90.0f, Vec3{1, 0, 5}); }, {-0.0f, 1, 5}},
        {"rotateDegY3 90", [] { return rotateDegY3(90.0f, Vec3{1, 2, 3}); }, {3, 2, -1}},
        {"rotateDegX3 90", [] { return rotateDegX3(90.0f, Vec3{1, 2, 3}); }, {1, -3, 2}},
        {"rotateDegZ3 180", [] { return rotateDegZ3(180.0f, Vec3{1, 2, 3}); }, {-1, -2, 3}},
        {"rotateDegZ3 -90", [] { return rotateDegZ3(-90.0f, Vec3{1, 2, 3}); }, {2, -1, 3}},
        {"rotateDegZ3 270", [] { return rotateDegZ3(270.0f, Vec3{1, 2, 3}); }, {2, -1, 3}},
        {"rotateDegX3 450", [] { return rotateDegX3(450.0f, Vec3{1, 2, 3}); }, {1, -3, 2}},
        {"rotateDegX3 45", [] { return rotateDegX3(45.0f, Vec3{7, 1, 0}); }, {7, 0x1.6a09e6p-1f, 0x1.6a09e6p-1f}},
        {"rotateRadX3 0", [] { return rotateRadX3(0.0f, Vec3{1, 2, 3}); }, {1, 2, 3}},
        {"rotateRadZ3 pi/2", [] { return rotateRadZ3(halfPi, Vec3{1, 0, 0}); }, {cosHalfPi, 1, 0}},
        // z' = 3 cos t - sin t, x' = 3 sin t + cos t.
        {"rotateRadY3 pi/2", [] { return rotateRadY3(halfPi, Vec3{1, 2, 3}); }, {3, 2, -0x1.000002p0f}},
        {"rotateRadX3 pi/2", [] { return rotateRadX3(halfPi, Vec3{1, 0, 1}); }, {1, -1, cosHalfPi}},
        // The axis component is copied whatever the angle and the others.
        {"rotateDegY3 NaN angle", [] { return rotateDegY3(nan, Vec3{1, -0.0f, 3}); }, {nan, -0.0f, nan}},
        {"rotateRadZ3 NaN component", [] { return rotateRadZ3(1.0f, Vec3{nan, 0, -0.0f}); }, {nan, nan, -0.0f}},
        {"rotateDegX3 NaN component", [] { return rotateDegX3(30.0f, Vec3{-0.0f, nan, 1}); }, {-0.0f, nan, nan}},
    };
    // Each case's call runs inside the loop, so a failure is reported under its name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

} // namespace
} // namespace tarnwick::linalg
