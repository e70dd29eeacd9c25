#include "LinAlg/Directions.hpp"

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

// -cos of the float nearest pi / 2.
constexpr float negCosHalfPi = 0x1.777a5cp-25f;

TEST(Directions, DirFromYawPitchLooksAlongMinusZAndTurnsWithoutSpecialCases) {
    struct Case {
        float yaw;
        float pitch;
        Vec3 expected;
    };
    const Case cases[] = {
        {0, 0, {-0.0f, 0, -1}},
        // 90 degrees becomes the float nearest pi / 2, whose cosine is not 0.
        {90, 0, {-1, 0, negCosHalfPi}},
        // -(0 * cos p) with cos p < 0 is +0.
        {0, 90, {0, 1, negCosHalfPi}},
        // Not reduced: sin of 6.2831855 rather than 0.
        {0, 360, {-0.0f, 0x1.777a5cp-23f, -1}},
        {-45, 0, {0x1.6a09e6p-1f, 0, -0x1.6a09e6p-1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << ", pitch " << c.pitch);
        EXPECT_BITS(c.expected, dirFromYawPitch(c.yaw, c.pitch));
    }
}

TEST(Directions, DirFromAngleIsTheFlatDirFromYawPitch) {
    struct Case {
        float angle;
        Vec2 expected;
    };
    const Case cases[] = {
        {0, {-0.0f, -1}},
        {90, {-1, negCosHalfPi}},
        {30, {-0.5f, -0x1.bb67aep-1f}},
        // pi / 180 is formed first: (5 * pi) / 180 would give the angle one
        // unit in the last place higher and a different x.
        {5, {-0x1.64fd6ap-4f, -0x1.fe0d3cp-1f}},
        {123, {-0x1.ad663ap-1f, 0x1.16daeep-1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const Vec2 d = dirFromAngle(c.angle);
        EXPECT_BITS(c.expected, d);
        const Vec3 flat = dirFromYawPitch(c.angle, 0.0f);
        EXPECT_BITS((Vec2{flat[0], flat[2]}), d);
    }
}

TEST(Directions, EpsilonIsTheFloatNearestOneMillionth) {
    EXPECT_BITS(0x1.0c6f7ap-20f, epsilon());
    EXPECT_BITS(1e-6f, epsilon<float>());
    EXPECT_EQ(1e-6, epsilon<double>());
}

} // namespace
} // namespace tarnwick::linalg
