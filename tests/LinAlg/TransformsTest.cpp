/*
 * Checks the homogeneous transform builders bit for bit. rotation3, scaling3 and translation3 make
 * 3x3 matrices for 2D points, and the rotationX4/Y4/Z4, scaling4 and translation4 builders make
 * 4x4 matrices for 3D points. Expected matrices are written as columns, so a translation sits in
 * the last column. matVec confirms each rotation's turning sense, and shows that translation moves
 * points but not directions.
 */
#include "LinAlg/Transforms.hpp"

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"
#include "LinAlg/MatrixProducts.hpp"
#include "LinAlg/Symbolic.hpp"

namespace tarnwick::linalg {
namespace {

using testing::forEachShape;

// The float nearest pi / 2: its sine rounds to 1, its cosine does not vanish.
constexpr float halfPi = 0x1.921fb6p0f;
constexpr float cosHalfPi = -0x1.777a5cp-25f;

// Holds one builder call and its expected matrix; the call runs later inside the loop, under the
// case's trace.
template <class M>
struct MatCase {
    const char* name;
    M (*op)();
    M expected;
};

TEST(Transforms, Mat33BuildersPlaceTheirEntriesByColumn) {
    // At 0 the rotation's -sin term is -0, so these rotations differ from identity3 in one sign
    // bit.
    const MatCase<Mat33> cases[] = {
        // -sin 0 is a negative zero.
        {"rotation3 0", [] { return rotation3(0.0f); }, {{{1, 0, 0}, {-0.0f, 1, 0}, {0, 0, 1}}}},
        {"rotation3 pi/2", [] { return rotation3(halfPi); }, {{{cosHalfPi, 1, 0}, {-1, cosHalfPi, 0}, {0, 0, 1}}}},
        {"scaling3 ones", [] { return scaling3(Vec2{1, 1}); }, identity3()},
        {"scaling3 singular", [] { return scaling3(Vec2{0, 5}); }, {{{0, 0, 0}, {0, 5, 0}, {0, 0, 1}}}},
        {"translation3 zero", [] { return translation3(Vec2{0, 0}); }, identity3()},
        {"translation3", [] { return translation3(Vec2{-2, 7}); }, {{{1, 0, 0}, {0, 1, 0}, {-2, 7, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Transforms, Mat44BuildersPlaceTheirEntriesByColumn) {
    // Rotation about y puts -sin below the diagonal, at (row 3, column 1), while the z and x
    // rotations put it above.
    const MatCase<Mat44> cases[] = {
        {"rotationZ4 0", [] { return rotationZ4(0.0f); },
         {{{1, 0, 0, 0}, {-0.0f, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
        {"rotationY4 0", [] { return rotationY4(0.0f); },
         {{{1, 0, -0.0f, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
        {"rotationX4 0", [] { return rotationX4(0.0f); },
         {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, -0.0f, 1, 0}, {0, 0, 0, 1}}}},
        {"rotationZ4 pi/2", [] { return rotationZ4(halfPi); },
         {{{cosHalfPi, 1, 0, 0}, {-1, cosHalfPi, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
        {"rotationY4 pi/2", [] { return rotationY4(halfPi); },
         {{{cosHalfPi, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, cosHalfPi, 0}, {0, 0, 0, 1}}}},
        {"rotationX4 pi/2", [] { return rotationX4(halfPi); },
         {{{1, 0, 0, 0}, {0, cosHalfPi, 1, 0}, {0, -1, cosHalfPi, 0}, {0, 0, 0, 1}}}},
        {"scaling4 ones", [] { return scaling4(Vec3{1, 1, 1}); }, identity4()},
        {"scaling4", [] { return scaling4(Vec3{2, -0.0f, 0.5f}); },
         {{{2, 0, 0, 0}, {0, -0.0f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}}},
        {"translation4 zero", [] { return translation4(Vec3{0, 0, 0}); }, identity4()},
        {"translation4", [] { return translation4(Vec3{1, 2, 3}); },
         {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Transforms, RotationsTurnTheirAxesInThePositiveSense) {
    // x towards y, z towards x, y towards z; the homogeneous 1 stays.
    EXPECT_BITS((Vec3{cosHalfPi, 1, 1}), matVec(rotation3(halfPi), Vec3{1, 0, 1}));
    EXPECT_BITS((Vec4{cosHalfPi, 1, 0, 1}), matVec(rotationZ4(halfPi), Vec4{1, 0, 0, 1}));
    EXPECT_BITS((Vec4{1, 0, cosHalfPi, 1}), matVec(rotationY4(halfPi), Vec4{0, 0, 1, 1}));
    EXPECT_BITS((Vec4{0, cosHalfPi, 1, 1}), matVec(rotationX4(halfPi), Vec4{0, 1, 0, 1}));
    // Translation moves points, not directions.
    EXPECT_BITS((Vec3{3, 9, 1}), matVec(translation3(Vec2{-2, 7}), Vec3{5, 2, 1}));
    // With last component 0 the translation column is multiplied by 0, so (5, 2) stays put.
    EXPECT_BITS((Vec3{5, 2, 0}), matVec(translation3(Vec2{-2, 7}), Vec3{5, 2, 0}));
}

TEST(Transforms, TransposeMatTurnsRowsIntoColumns) {
    EXPECT_BITS((Mat32{{{1, 3, 5}, {2, 4, 6}}}), transposeMat(Mat23{{{1, 2}, {3, 4}, {5, 6}}}));
    EXPECT_BITS((Mat42{{{1, 3, 5, 7}, {2, 4, 6, 8}}}), transposeMat(Mat24{{{1, 2}, {3, 4}, {5, 6}, {7, 8}}}));

    forEachShape([]<std::size_t N, std::size_t K>() {
        SCOPED_TRACE(testing::shapeName(N, K));
        Mat<float, N, K> m{};
        for (std::size_t j = 0; j < K; ++j) {
            for (std::size_t i = 0; i < N; ++i) {
                // Distinct non-integer entries, 10 * row + column - 0.5, make any misplaced
                // element show.
                m[j][i] = static_cast<float>(10 * i + j) - 0.5f;
            }
        }
        const Mat<float, K, N> t = transposeMat(m);
        for (std::size_t j = 0; j < K; ++j) {
            for (std::size_t i = 0; i < N; ++i) {
                // Row i, column j of m must equal row j, column i of t.
                EXPECT_BITS(m[j][i], t[i][j]);
            }
        }
        // Transposing twice must give m back bit for bit.
        EXPECT_BITS(m, transposeMat(t));
    });
}

TEST(Transforms, Perp2IsTheQuarterTurnTowardsY) {
    EXPECT_BITS((Vec2{-0.0f, 1}), perp2(Vec2{1, 0}));
    EXPECT_BITS((Vec2{-1, 0}), perp2(Vec2{0, 1}));
    // Two quarter turns negate both components: (3, -0) goes to (0, 3), then to (-3, 0).
    EXPECT_BITS((Vec2{-3, 0}), perp2(perp2(Vec2{3, -0.0f})));
}

} // namespace
} // namespace tarnwick::linalg
