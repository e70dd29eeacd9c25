/*
 * Checks the 2D rotations bit for bit. rotateDeg2 and rotateDegCw2 turn multiples of 90 degrees
 * exactly, with the zero signs that negating components gives. Other degree angles, the radian
 * forms and the callable from degRotation2 go through sine and cosine. The degree cases show that
 * the angle is converted unreduced, so 405 and 45 differ in their last bits.
 */
#include "LinAlg/Rotation2.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// The float nearest pi / 2 and its cosine.
constexpr float halfPi = 0x1.921fb6p0f;
// At halfPi the cosine is this small negative number rather than 0, which marks results that took
// no quarter-turn shortcut.
constexpr float cosHalfPi = -0x1.777a5cp-25f;

struct Case {
    float angle;
    Vec2 v;
    Vec2 expected;
};

// Takes a plain function pointer, so only non-capturing functions of (angle, vector) fit; each
// case is traced with its angle and input.
void check(const char* what, Vec2 (*rotate)(float, const Vec2&), std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << what << " " << c.angle << " of " << testing::describe(c.v));
        EXPECT_BITS(c.expected, rotate(c.angle, c.v));
    }
}

// Every multiple of 90, whether negative or past 360, must give exactly the swapped and negated
// components.
TEST(Rotation2, RotateDeg2TurnsQuarterTurnsExactly) {
    check("rotateDeg2", rotateDeg2,
          {
              // Unchanged, a negative zero included.
              {0, {3, -0.0f}, {3, -0.0f}},
              {360, {3, -0.0f}, {3, -0.0f}},
              {720, {3, -0.0f}, {3, -0.0f}},
              {-360, {3, -0.0f}, {3, -0.0f}},
              {-0.0f, {3, -0.0f}, {3, -0.0f}},
              // (-y, x): negating +0 gives -0.
              {90, {1, 0}, {-0.0f, 1}},
              {450, {1, 0}, {-0.0f, 1}},
              {-270, {1, 0}, {-0.0f, 1}},
              {90, {2, -5}, {5, 2}},
              // (-x, -y).
              {180, {1, 0}, {-1, -0.0f}},
              {540, {1, 0}, {-1, -0.0f}},
              {-180, {1, 0}, {-1, -0.0f}},
              // (y, -x).
              {270, {1, 0}, {0, -1}},
              {630, {1, 0}, {0, -1}},
              {-90, {1, 0}, {0, -1}},
              {-450, {2, -5}, {-5, -2}},
          });
}

// Angles off the multiples of 90 go through trigonometry; NaN and infinite angles make both
// components NaN.
TEST(Rotation2, RotateDeg2TurnsOtherAnglesByTheUnreducedAngle) {
    check("rotateDeg2", rotateDeg2,
          {
              // The float just below 90 is no quarter turn.
              {0x1.67fffep6f, {1, 0}, {0x1.4442d2p-24f, 1}},
              {45, {1, 0}, {0x1.6a09e6p-1f, 0x1.6a09e6p-1f}},
              {45, {0, 1}, {-0x1.6a09e6p-1f, 0x1.6a09e6p-1f}},
              // Reduces to 45 but is converted as 405.
              {405, {1, 0}, {0x1.6a09dap-1f, 0x1.6a09f2p-1f}},
              // (5 * pi) / 180, the angle multiplied by pi first.
              {5, {1, 0}, {0x1.fe0d3cp-1f, 0x1.64fd6cp-4f}},
              // Reduces to 360 through rounding, then turns by its own tiny angle.
              {-1e-10f, {1, 0}, {1, -0x1.eb443cp-40f}},
              // Reduces to 256 (not 280), and is converted unreduced.
              {1e9f, {1, 0}, {0x1.fe341ep-1f, 0x1.56d0dcp-4f}},
              {nan, {1, 0}, {nan, nan}},
              {inf, {1, 0}, {nan, nan}},
          });
}

TEST(Rotation2, RadiansAndDegRotation2GetNoQuarterTurnShortcut) {
    EXPECT_BITS((Vec2{cosHalfPi, 1}), rotateRad2(halfPi, Vec2{1, 0}));
    EXPECT_BITS((Vec2{1, 2}), rotateRad2(0.0f, Vec2{1, 2}));
    // degRotation2 returns a rotation to apply later. At 90 it gives the same cosHalfPi as
    // rotateRad2, so it takes no quarter-turn shortcut.
    const auto quarter = degRotation2(90.0f);
    EXPECT_BITS((Vec2{cosHalfPi, 1}), quarter(Vec2{1, 0}));
    // Turning (0, 1): x' = 0*cos - 1*sin = -1 and y' = cos.
    EXPECT_BITS((Vec2{-1, cosHalfPi}), quarter(Vec2{0, 1}));
    // At 45 the stored rotation gives the same bits as the direct call.
    EXPECT_BITS(rotateDeg2(45.0f, Vec2{3, -4}), degRotation2(45.0f)(Vec2{3, -4}));
}

TEST(Rotation2, ClockwiseRotationsTurnTheOtherWay) {
    check("rotateDegCw2", rotateDegCw2,
          {
              // The 0 is the unchanged second input component.
              {90, {1, 0}, {0, -1}},
              {270, {1, 0}, {-0.0f, 1}},
              {-90, {1, 0}, {-0.0f, 1}},
              {180, {2, -5}, {-2, 5}},
              {360, {2, -0.0f}, {2, -0.0f}},
              {45, {1, 0}, {0x1.6a09e6p-1f, -0x1.6a09e6p-1f}},
          });
    for (const Vec2 v : {Vec2{1, 0}, Vec2{2, -5}, Vec2{-0.0f, 3}}) {
        SCOPED_TRACE(testing::describe(v));
        // Clockwise 90 must equal counterclockwise 270, and clockwise 270 must equal clockwise
        // -90, for a negative-zero input too.
        EXPECT_BITS(rotateDeg2(270.0f, v), rotateDegCw2(90.0f, v));
        EXPECT_BITS(rotateDegCw2(270.0f, v), rotateDegCw2(-90.0f, v));
    }
    EXPECT_BITS((Vec2{cosHalfPi, -1}), rotateRadCw2(halfPi, Vec2{1, 0}));
}

} // namespace
} // namespace tarnwick::linalg
