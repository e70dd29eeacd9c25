/*
 * Checks the 3D geometry helpers bit for bit: cross and triple products, distance from a point to
 * a line, and the solvers for a line meeting a plane, three planes meeting and coordinates in a
 * basis. The solvers give no value unless their determinant is above the tolerance. The case
 * tables hold lambdas without captures as function pointers and are checked in loops under each
 * case name; three slanted planes meeting in one point are shared between cases.
 */
#include "LinAlg/Geometry3.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"

namespace tarnwick::linalg {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float eps = 0.001f;
// Opaque, so the products are formed at run time, where x * x - x * x must still come out as 0.
const float x = testing::opaque(0x1.001p0f);

// x + y = 3, y + z = 5, x + z = 4 meet in (1, 2, 3).
const NormalPlane3 planeXY{{1, 1, 0}, 3};
const NormalPlane3 planeYZ{{0, 1, 1}, 5};
const NormalPlane3 planeXZ{{1, 0, 1}, 4};

TEST(Geometry3, VectorResults) {
    struct Case {
        const char* name;
        Vec3 (*op)();
        Vec3 expected;
    };
    // Order matters: (1, 2, 3) x (4, 5, 6) = (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    const Case cases[] = {
        {"cross3 axes", [] { return cross3(Vec3{1, 0, 0}, Vec3{0, 1, 0}); }, {0, 0, 1}},
        {"cross3 parallel", [] { return cross3(Vec3{1, 2, 3}, Vec3{2, 4, 6}); }, {0, 0, 0}},
        {"cross3 minuend first", [] { return cross3(Vec3{1, 2, 3}, Vec3{4, 5, 6}); }, {-3, 6, -3}},
        {"cross3 unfused", [] { return cross3(Vec3{x, x, x}, Vec3{x, x, x}); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Geometry3, ScalarResults) {
    struct Case {
        const char* name;
        float (*op)();
        float expected;
    };
    // Swapping two arguments of the triple product flips its sign. distPointLine3 is unsigned and
    // ignores the length of the direction. Off the origin, (4, 5, -9) - (1, 1, 1) = (3, 4, -10)
    // lies at length 5 across the z direction. A zero direction gives NaN.
    const Case cases[] = {
        {"tripleProduct3", [] { return tripleProduct3(Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}); }, 1},
        {"tripleProduct3 swapped", [] { return tripleProduct3(Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}); }, -1},
        {"distPointLine3", [] { return distPointLine3(Line3{{0, 0, 0}, {1, 0, 0}}, Vec3{0, 3, 4}); }, 5},
        {"distPointLine3 long direction", [] { return distPointLine3(Line3{{0, 0, 0}, {2, 0, 0}}, Vec3{0, 3, 4}); }, 5},
        {"distPointLine3 off origin", [] { return distPointLine3(Line3{{1, 1, 1}, {0, 0, 7}}, Vec3{4, 5, -9}); }, 5},
        {"distPointLine3 zero direction", [] { return distPointLine3(Line3{{0, 0, 0}, {0, 0, 0}}, Vec3{0, 3, 4}); }, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Geometry3, LinePlaneParamNeedsADirectionAcrossThePlane) {
    // The line meets the plane z = 4 at t = (4 - 0) / 2 = 2. Starting from (0, 0, 7), t = (4 - 7)
    // / 2 = -1.5, so points behind the line's origin count.
    const Line3 upwards{{0, 0, 0}, {0, 0, 2}};
    const NormalPlane3 floor{{0, 0, 1}, 4};
    EXPECT_OPTIONAL_BITS(std::optional<float>(2), linePlaneParam3(eps, upwards, floor));
    EXPECT_OPTIONAL_BITS(std::optional<float>(-1.5f), linePlaneParam3(eps, Line3{{0, 0, 7}, {0, 0, 2}}, floor));
    // A direction along the plane has no component across it, so there is no meeting point.
    EXPECT_OPTIONAL_BITS(std::optional<float>(), linePlaneParam3(eps, Line3{{0, 0, 0}, {1, 0, 0}}, floor));
    // 2 is not above a tolerance of 2.
    EXPECT_OPTIONAL_BITS(std::optional<float>(), linePlaneParam3(2.0f, upwards, floor));
}

TEST(Geometry3, SolvesAreAbsentUnlessTheDeterminantExceedsTheTolerance) {
    struct Case {
        const char* name;
        std::optional<Vec3> (*op)();
        std::optional<Vec3> expected;
    };
    // A NaN in a normal spoils the determinant, so there is no point. A NaN only in an offset
    // leaves the determinant valid and carries NaN into every coordinate instead.
    const Case cases[] = {
        {"intersectPlanes3 axes",
         [] {
             return intersectPlanes3(eps, NormalPlane3{{1, 0, 0}, 1}, NormalPlane3{{0, 1, 0}, 2},
                                     NormalPlane3{{0, 0, 1}, 3});
         },
         Vec3{1, 2, 3}},
        {"intersectPlanes3 slanted", [] { return intersectPlanes3(eps, planeXY, planeYZ, planeXZ); }, Vec3{1, 2, 3}},
        {"intersectPlanes3 equal normals",
         [] { return intersectPlanes3(eps, planeXY, NormalPlane3{{1, 1, 0}, 7}, planeXZ); }, std::nullopt},
        {"intersectPlanes3 NaN normal",
         [] { return intersectPlanes3(eps, NormalPlane3{{nan, 1, 0}, 3}, planeYZ, planeXZ); }, std::nullopt},
        {"intersectPlanes3 NaN offset",
         [] { return intersectPlanes3(eps, NormalPlane3{{1, 1, 0}, nan}, planeYZ, planeXZ); }, Vec3{nan, nan, nan}},
        {"basisCoords3 axes",
         [] { return basisCoords3(eps, Vec3{2, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{4, 5, 6}); }, Vec3{2, 5, 6}},
        // (4, 3, 5) = 1 * a + 2 * b + 3 * c.
        {"basisCoords3 slanted",
         [] { return basisCoords3(eps, Vec3{1, 1, 0}, Vec3{0, 1, 1}, Vec3{1, 0, 1}, Vec3{4, 3, 5}); }, Vec3{1, 2, 3}},
        {"basisCoords3 coplanar",
         [] { return basisCoords3(eps, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{4, 5, 6}); }, std::nullopt},
        {"linePlaneCoords3",
         [] {
             // The result is (line parameter, first edge, second edge): going down 5 reaches (2,
             // 3, 0) = 2 * (1, 0, 0) + 3 * (0, 1, 0).
             return linePlaneCoords3(eps, Line3{{2, 3, 5}, {0, 0, -1}}, SpanPlane3{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         },
         Vec3{5, 2, 3}},
        {"linePlaneCoords3 long edges",
         [] {
             // The plane z = 1 is reached at t = (1 - 5) / 2 = -2, at (2, 3, 1), which is (1, 1,
             // 1) + 0.5 * (2, 0, 0) + 0.5 * (0, 4, 0).
             return linePlaneCoords3(eps, Line3{{2, 3, 5}, {0, 0, 2}}, SpanPlane3{{1, 1, 1}, {2, 0, 0}, {0, 4, 0}});
         },
         Vec3{-2, 0.5f, 0.5f}},
        {"linePlaneCoords3 direction in the plane",
         [] {
             // (1, 1, 0) lies in the span of the plane's edges, so the three vectors are coplanar
             // and there is no answer.
             return linePlaneCoords3(eps, Line3{{2, 3, 5}, {1, 1, 0}}, SpanPlane3{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_OPTIONAL_BITS(c.expected, c.op());
    }
}

} // namespace
} // namespace tarnwick::linalg
