/*
 * Checks bit for bit the homogeneous extensions, which add 0 to a direction and 1 to a point, and
 * the reflection matrices built from a normal. It covers a zero, an unnormalised and an infinite
 * normal. A symbolic number type records the expression behind each matrix entry, fixing the order
 * of the arithmetic.
 */
#include "LinAlg/Homogeneous.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"
#include "LinAlg/Symbolic.hpp"

namespace tarnwick::linalg {
namespace {

using testing::Sym;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(Homogeneous, ExtensionsAddZeroForDirectionsAndOneForPoints) {
    EXPECT_BITS((Vec3{3, 4, 0}), homDir3(Vec2{3, 4}));
    // A negative zero coordinate keeps its sign in the point.
    EXPECT_BITS((Vec3{3, -0.0f, 1}), homPoint3(Vec2{3, -0.0f}));
    EXPECT_BITS((Vec4{1, 2, 3, 0}), homDir4(Vec3{1, 2, 3}));
    EXPECT_BITS((Vec4{1, 2, 3, 1}), homPoint4(Vec3{1, 2, 3}));
}

TEST(Homogeneous, Reflection3Results) {
    struct Case {
        const char* name;
        Vec2 normal;
        Mat33 expected;
    };
    const Case cases[] = {
        {"x normal", {1, 0}, {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"y normal", {0, 1}, {{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}},
        {"zero normal", {0, 0}, identity3()},
        // Not normalised: 1 - 2 * 4.
        {"long normal", {2, 0}, {{{-7, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        // Each product, doubling and difference rounds to float on its own.
        {"slanted normal",
         {0.6f, 0.8f},
         {{{0x1.1eb85p-2f, -0x1.eb852p-1f, 0}, {-0x1.eb852p-1f, -0x1.1eb858p-2f, 0}, {0, 0, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, reflection3(c.normal));
    }
}

TEST(Homogeneous, Reflection4Results) {
    struct Case {
        const char* name;
        Vec3 normal;
        Mat44 expected;
    };
    // A zero normal makes every product 0, which leaves the identity.
    const Case cases[] = {
        {"z normal", {0, 0, 1}, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}}},
        {"x normal", {1, 0, 0}, {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
        {"zero normal", {0, 0, 0}, identity4()},
        // inf * 0 is NaN, also against the added zero component.
        {"infinite normal", {inf, 0, 0}, {{{-inf, nan, nan, nan}, {nan, 1, 0, 0}, {nan, 0, 1, 0}, {nan, 0, 0, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, reflection4(c.normal));
    }
}

// Each entry is identity minus the product of two components, times 2, with the doubling applied
// to the product rather than to a factor. The appended zero component takes part too, giving a*0
// and 0*0.
TEST(Homogeneous, ReflectionDoublesTheProductBeforeSubtractingIt) {
    const auto m = reflection3(Vec<Sym, 2>{Sym("a"), Sym("b")});
    EXPECT_EQ(m[0][0].text, "(1-((a*a)*2))");
    EXPECT_EQ(m[0][1].text, "(0-((b*a)*2))");
    EXPECT_EQ(m[1][0].text, "(0-((a*b)*2))");
    EXPECT_EQ(m[2][0].text, "(0-((a*0)*2))");
    EXPECT_EQ(m[2][2].text, "(1-((0*0)*2))");
}

} // namespace
} // namespace tarnwick::linalg
