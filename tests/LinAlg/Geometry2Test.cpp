/*
 * Checks the 2D geometry helpers bit for bit: cross products, signed distance from a point to a
 * line, and the solvers that return nothing unless their determinant is above the given tolerance.
 * Each case is a lambda without captures stored as a plain function pointer and is run inside the
 * loop under its trace name.
 */
#include "LinAlg/Geometry2.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// The tolerance used by the solver cases, except where a case passes its own.
constexpr float eps = 0.001f;
// x * x rounds to a float; fused, x * x - x * x would leave the rounding error.
const float x = testing::opaque(0x1.001p0f);

TEST(Geometry2, CrossAndDistanceResults) {
    struct Case {
        const char* name;
        float (*op)();
        float expected;
    };
    // distPointLine2 divides by the length of the direction and is negative on the left of it. For
    // the slanted line, (3, 4) crossed with (1, 6) - (1, 1) = (0, 5) is 15, and 15 over length 5
    // is 3, left of the direction, so -3. A zero direction gives 0 / 0, which is NaN.
    const Case cases[] = {
        {"cross2 counter-clockwise", [] { return cross2(Vec2{1, 0}, Vec2{0, 1}); }, 1},
        {"cross2 clockwise", [] { return cross2(Vec2{0, 1}, Vec2{1, 0}); }, -1},
        {"cross2 parallel", [] { return cross2(Vec2{2, 4}, Vec2{1, 2}); }, 0},
        {"cross2 unfused", [] { return cross2(Vec2{x, x}, Vec2{x, x}); }, 0},
        {"crossVec2", [] { return crossVec2(Vec2{0, 1}, Vec2{1, 0}); }, -1},
        {"distPointLine2 left", [] { return distPointLine2(Line2{{0, 0}, {1, 0}}, Vec2{5, 3}); }, -3},
        {"distPointLine2 right", [] { return distPointLine2(Line2{{0, 0}, {1, 0}}, Vec2{5, -3}); }, 3},
        {"distPointLine2 long direction", [] { return distPointLine2(Line2{{0, 0}, {2, 0}}, Vec2{5, 3}); }, -3},
        {"distPointLine2 slanted", [] { return distPointLine2(Line2{{1, 1}, {3, 4}}, Vec2{1, 6}); }, -3},
        {"distPointLine2 zero direction", [] { return distPointLine2(Line2{{0, 0}, {0, 0}}, Vec2{5, 3}); }, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Geometry2, SolvesAreAbsentUnlessTheDeterminantExceedsTheTolerance) {
    struct Case {
        const char* name;
        std::optional<Vec2> (*op)();
        std::optional<Vec2> expected;
    };
    // The results are the multipliers: (4, 5) = 2 * (2, 0) + 5 * (0, 1). The lines (0, 0) + s *
    // (1, 0) and (2, -1) + t * (0, 1) meet at s = 2, t = 1. Above the tolerance, t = -1 / 0.75
    // rounds to -0x1.555556p0.
    const Case cases[] = {
        {"basisCoords2 axes", [] { return basisCoords2(eps, Vec2{2, 0}, Vec2{0, 1}, Vec2{4, 5}); }, Vec2{2, 5}},
        {"basisCoords2 diagonal", [] { return basisCoords2(eps, Vec2{1, 1}, Vec2{-1, 1}, Vec2{0, 2}); }, Vec2{1, 1}},
        {"basisCoords2 parallel", [] { return basisCoords2(eps, Vec2{1, 2}, Vec2{2, 4}, Vec2{3, 1}); }, std::nullopt},
        {"lineLineParams2 crossing",
         [] { return lineLineParams2(eps, Line2{{0, 0}, {1, 0}}, Line2{{2, -1}, {0, 1}}); }, Vec2{2, 1}},
        {"lineLineParams2 scaled direction",
         [] { return lineLineParams2(eps, Line2{{1, 1}, {2, 2}}, Line2{{3, 0}, {0, 1}}); }, Vec2{1, 3}},
        {"lineLineParams2 parallel",
         [] { return lineLineParams2(eps, Line2{{0, 0}, {1, 0}}, Line2{{0, 1}, {2, 0}}); }, std::nullopt},
        // A determinant equal to the tolerance is not above it.
        {"lineLineParams2 at the tolerance",
         [] { return lineLineParams2(0.5f, Line2{{0, 0}, {1, 0}}, Line2{{0, 1}, {0, 0.5f}}); }, std::nullopt},
        {"lineLineParams2 above the tolerance",
         [] { return lineLineParams2(0.5f, Line2{{0, 0}, {1, 0}}, Line2{{0, 1}, {0, 0.75f}}); },
         Vec2{0, -0x1.555556p0f}},
        {"lineLineParams2 NaN determinant",
         [] { return lineLineParams2(eps, Line2{{0, 0}, {nan, 0}}, Line2{{0, 1}, {0, 1}}); }, std::nullopt},
    };
    // A NaN determinant, like a parallel pair, gives no result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_OPTIONAL_BITS(c.expected, c.op());
    }
}

} // namespace
} // namespace tarnwick::linalg
