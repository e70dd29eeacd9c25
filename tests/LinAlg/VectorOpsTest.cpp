/*
 * Checks per-component vector operations, dot products, lengths and angles for Vec2 to Vec4 bit
 * for bit. The values are chosen so that results depend on how each is computed. Division
 * multiplies by the reciprocal, products are rounded before summing, and sums run from the left.
 * angleVec falls back to 0 unless the product of the lengths exceeds the tolerance. Each test
 * hands its list of cases to check.
 */
#include "LinAlg/VectorOps.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// The tolerance passed to angleVec2 and angleVec3 is well below every nonzero length product used
// with it.
constexpr float eps = 0.001f;

// x * x = 1 + 2^-11 + 2^-24 rounds to r = 1 + 2^-11 (a tie, to even); plus
// any tiny positive amount, as a fused multiply-add would see it, it rounds up.
const float x = testing::opaque(0x1.001p0f);
const float r = testing::opaque(0x1.002p0f);
// Its square, 2^-48, is the tiny positive amount that a fused multiply-add would carry past the
// tie.
const float tiny = testing::opaque(0x1p-24f);

// 9 and 6 times the float nearest 1/10: the first one unit in the last place
// above 9 / 10 = 0x1.ccccccp-1.
constexpr float nineTenths = 0x1.cccccep-1f;
constexpr float sixTenths = 0x1.333334p-1f;

// One case is a name for the trace, a captureless lambda making the call, and the exact expected
// bits.
template <class V>
struct Case {
    const char* name;
    V (*op)();
    V expected;
};

// The array is taken by reference so that its length is deduced.
template <class V, std::size_t Count>
void check(const Case<V> (&cases)[Count]) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

// mulVec2 and scalarMulVec2 take the scalar on either side and must agree bit for bit.
TEST(VectorOps, Vec2Results) {
    // Division by 0 goes through the reciprocal: 1 * inf is inf and 0 * inf is NaN. Dividing by -0
    // gives the reciprocal -inf, so the results become inf and -inf.
    const Case<Vec2> cases[] = {
        {"addVec2", [] { return addVec2(Vec2{1, 2}, Vec2{10, 20}); }, {11, 22}},
        {"subVec2", [] { return subVec2(Vec2{1, 2}, Vec2{10, 20}); }, {-9, -18}},
        {"negateVec2", [] { return negateVec2(Vec2{0, -3}); }, {-0.0f, 3}},
        {"mulVec2", [] { return mulVec2(Vec2{1, 2}, 3.0f); }, {3, 6}},
        {"scalarMulVec2", [] { return scalarMulVec2(3.0f, Vec2{1, 2}); }, {3, 6}},
        {"mulVec2 rounds", [] { return mulVec2(Vec2{x, -x}, x); }, {r, -r}},
        {"divVec2 reciprocal", [] { return divVec2(Vec2{9, 6}, 10.0f); }, {nineTenths, sixTenths}},
        {"divVec2 by zero", [] { return divVec2(Vec2{1, 0}, 0.0f); }, {inf, nan}},
        {"divVec2 by -0", [] { return divVec2(Vec2{-2, 3}, -0.0f); }, {inf, -inf}},
    };
    check(cases);
}

TEST(VectorOps, Vec3Results) {
    // mulVec3 and scalarMulVec3 must agree, including the -0 from 0 * -2.
    const Case<Vec3> cases[] = {
        {"addVec3", [] { return addVec3(Vec3{1, 2, 3}, Vec3{10, 20, -3}); }, {11, 22, 0}},
        {"subVec3", [] { return subVec3(Vec3{1, 2, 3}, Vec3{10, 20, 3}); }, {-9, -18, 0}},
        {"negateVec3", [] { return negateVec3(Vec3{0, 1, -2}); }, {-0.0f, -1, 2}},
        {"mulVec3", [] { return mulVec3(Vec3{1, -2, 0}, -2.0f); }, {-2, 4, -0.0f}},
        {"scalarMulVec3", [] { return scalarMulVec3(-2.0f, Vec3{1, -2, 0}); }, {-2, 4, -0.0f}},
        {"divVec3 reciprocal", [] { return divVec3(Vec3{9, 0, 6}, 10.0f); }, {nineTenths, 0, sixTenths}},
        {"divVec3 by zero", [] { return divVec3(Vec3{1, 0, -1}, 0.0f); }, {inf, nan, -inf}},
    };
    check(cases);
}

TEST(VectorOps, Vec4Results) {
    // Dividing by 3 multiplies by the float nearest 1/3. Even so, 9 and 6 come out as exactly 3
    // and 2.
    const Case<Vec4> cases[] = {
        {"addVec4", [] { return addVec4(Vec4{1, 2, 3, 4}, Vec4{10, 20, 30, 40}); }, {11, 22, 33, 44}},
        {"subVec4", [] { return subVec4(Vec4{1, 2, 3, 4}, Vec4{10, 20, 30, 40}); }, {-9, -18, -27, -36}},
        {"negateVec4", [] { return negateVec4(Vec4{0, 1, -2, 0}); }, {-0.0f, -1, 2, -0.0f}},
        {"mulVec4", [] { return mulVec4(Vec4{1, 2, 3, 4}, 2.0f); }, {2, 4, 6, 8}},
        {"scalarMulVec4", [] { return scalarMulVec4(2.0f, Vec4{1, 2, 3, 4}); }, {2, 4, 6, 8}},
        {"divVec4 exact", [] { return divVec4(Vec4{2, 4, 6, 8}, 2.0f); }, {1, 2, 3, 4}},
        // 5 times the float nearest 1/3, one unit in the last place above 5 / 3.
        {"divVec4 reciprocal", [] { return divVec4(Vec4{5, 9, 0, 6}, 3.0f); }, {0x1.aaaaacp0f, 3, 0, 2}},
        {"divVec4 by zero", [] { return divVec4(Vec4{1, 0, -1, 0}, 0.0f); }, {inf, nan, -inf, nan}},
    };
    check(cases);
}

TEST(VectorOps, ScalarResults) {
    // lengthVec4 squares before taking the root, so 1e20 overflows to infinity on the way; an
    // all-zero vector gives 0.
    const Case<float> cases[] = {
        {"dotVec2", [] { return dotVec2(Vec2{1, 2}, Vec2{3, 4}); }, 11},
        {"dotVec3", [] { return dotVec3(Vec3{1, 2, 3}, Vec3{4, 5, 6}); }, 32},
        {"dotVec4", [] { return dotVec4(Vec4{1, 2, 3, 4}, Vec4{5, 6, 7, 8}); }, 70},
        {"dotVec2 unfused", [] { return dotVec2(Vec2{x, x}, Vec2{x, -x}); }, 0},
        {"lengthSqVec2", [] { return lengthSqVec2(Vec2{3, 4}); }, 25},
        {"lengthVec2", [] { return lengthVec2(Vec2{3, 4}); }, 5},
        {"lengthSqVec3", [] { return lengthSqVec3(Vec3{3, 4, 12}); }, 169},
        {"lengthVec3", [] { return lengthVec3(Vec3{3, 4, 12}); }, 13},
        {"lengthSqVec4", [] { return lengthSqVec4(Vec4{1, 2, 2, 4}); }, 25},
        {"lengthVec4", [] { return lengthVec4(Vec4{1, 2, 2, 4}); }, 5},
        {"lengthVec4 zero", [] { return lengthVec4(Vec4{0, 0, 0, 0}); }, 0},
        {"lengthVec4 overflow", [] { return lengthVec4(Vec4{1e20f, 0, 0, 0}); }, inf},
        // Fused, the square x * x would take the tiny square along and round up.
        {"lengthSqVec2 unfused", [] { return lengthSqVec2(Vec2{x, tiny}); }, r},
        {"lengthSqVec3 unfused", [] { return lengthSqVec3(Vec3{tiny, 0, x}); }, r},
        {"lengthSqVec4 unfused", [] { return lengthSqVec4(Vec4{tiny, 0, 0, x}); }, r},
        // 2^24 + 1 rounds back to 2^24 at each step; (2^24 + 1) + 2 would not.
        {"lengthSqVec3 order", [] { return lengthSqVec3(Vec3{4096, 1, 1}); }, 0x1p24f},
        {"lengthSqVec4 order", [] { return lengthSqVec4(Vec4{4096, 1, 1, 1}); }, 0x1p24f},
    };
    check(cases);
}

TEST(VectorOps, AngleClampsTheRatioAndFallsBackToZero) {
    // The bound is exclusive: a length product of exactly 2 with tolerance 2 gives 0, while
    // tolerance 1.9 lets pi through. A NaN length product also fails the comparison and gives 0. A
    // negative tolerance lets even a zero product reach the division.
    const Case<float> cases[] = {
        {"angleVec2 right", [] { return angleVec2(eps, Vec2{1, 0}, Vec2{0, 2}); }, 0x1.921fb6p0f},
        {"angleVec2 opposite", [] { return angleVec2(eps, Vec2{1, 0}, Vec2{-1, 0}); }, 0x1.921fb6p1f},
        // The lengths multiply to 1.9999999 and the ratio to 1.0000001.
        {"angleVec2 clamped to 1", [] { return angleVec2(eps, Vec2{1, 1}, Vec2{1, 1}); }, 0},
        {"angleVec2 zero vector", [] { return angleVec2(eps, Vec2{0, 0}, Vec2{1, 1}); }, 0},
        // A NaN ratio goes to -1 through the clamp: 0 / 0 gives pi.
        {"angleVec2 NaN ratio", [] { return angleVec2(-1.0f, Vec2{0, 0}, Vec2{1, 1}); }, 0x1.921fb6p1f},
        {"angleVec2 at the tolerance", [] { return angleVec2(2.0f, Vec2{1, 0}, Vec2{-2, 0}); }, 0},
        {"angleVec2 above the tolerance", [] { return angleVec2(1.9f, Vec2{1, 0}, Vec2{-2, 0}); }, 0x1.921fb6p1f},
        {"angleVec3 right", [] { return angleVec3(eps, Vec3{1, 0, 0}, Vec3{0, 2, 0}); }, 0x1.921fb6p0f},
        {"angleVec3 clamped to 1", [] { return angleVec3(eps, Vec3{1, 1, 0}, Vec3{1, 1, 0}); }, 0},
        {"angleVec3 zero vector", [] { return angleVec3(eps, Vec3{0, 0, 0}, Vec3{1, 0, 0}); }, 0},
        {"angleVec3 NaN component", [] { return angleVec3(eps, Vec3{nan, 0, 0}, Vec3{1, 0, 0}); }, 0},
        {"angleVec3 NaN ratio", [] { return angleVec3(-1.0f, Vec3{0, 0, 0}, Vec3{1, 0, 0}); }, 0x1.921fb6p1f},
    };
    check(cases);
}

} // namespace
} // namespace tarnwick::linalg
