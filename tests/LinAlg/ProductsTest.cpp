/*
 * Checks the small-vector products dot2, dot3, dot4, scaleVec, outerVec and vecMat in two ways.
 * Float cases are compared bit for bit with EXPECT_BITS, so rounding, summation order and the sign
 * of zero all show. Symbolic Sym cases record operand order and nesting in their text. The values
 * x, r and big are picked so that a fused multiply-add or a different summation order would change
 * the bits. Matrices are indexed m[column][row], and forEachShape repeats the symbolic checks for
 * every shape from 2x2 to 4x4.
 */
#include "LinAlg/Products.hpp"

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"
#include "LinAlg/Symbolic.hpp"

namespace tarnwick::linalg {
namespace {

using testing::forEachShape;
using testing::leftNested;
using testing::Sym;
using testing::symMat;
using testing::symVec;

// x * x = 1 + 2^-11 + 2^-24 lies halfway between two floats and rounds to
// r = 1 + 2^-11; a fused multiply-add would keep the 2^-24.
const float x = testing::opaque(0x1.001p0f);
const float r = testing::opaque(0x1.002p0f);
// Floats near 2^25 are 4 apart, so adding 1 to big is lost in rounding; the order cases rely on
// this.
constexpr float big = 0x1p25f;

// Each op is a captureless lambda, so the call runs inside the loop under the case's trace.
struct ScalarCase {
    const char* name;
    float (*op)();
    float expected;
};

TEST(Products, DotProductsSumFromTheLeftWithoutFusing) {
    const ScalarCase cases[] = {
        {"dot2 small", [] { return dot2(Vec2{1, 2}, Vec2{3, 4}); }, 11},
        {"dot3 small", [] { return dot3(Vec3{1, 2, 3}, Vec3{4, 5, 6}); }, 32},
        {"dot4 small", [] { return dot4(Vec4{1, 2, 3, 4}, Vec4{5, 6, 7, 8}); }, 70},
        // 2^25 + 1 rounds back to 2^25 before the third product comes in.
        {"dot3 order", [] { return dot3(Vec3{big, 1, -big}, Vec3{1, 1, 1}); }, 0},
        // Pairwise, (2^25 + 1) + (1 - 2^25) would give 0.
        {"dot4 order", [] { return dot4(Vec4{big, 1, -big, 1}, Vec4{1, 1, 1, 1}); }, 1},
        {"dot2 unfused", [] { return dot2(Vec2{x, x}, Vec2{x, -x}); }, 0},
        {"dot3 unfused", [] { return dot3(Vec3{-r, 0, x}, Vec3{1, 1, x}); }, 0},
        {"dot4 unfused", [] { return dot4(Vec4{-r, 0, 0, x}, Vec4{1, 1, 1, x}); }, 0},
        // The sum starts from the first product: -0 + -0 stays -0.
        {"dot2 negative zeros", [] { return dot2(Vec2{-1, -1}, Vec2{0, 0}); }, -0.0f},
        {"dot4 negative zeros", [] { return dot4(Vec4{-1, -1, -1, -1}, Vec4{0, 0, 0, 0}); }, -0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_BITS(c.expected, c.op());
    }
}

TEST(Products, DotProductKeepsTheFirstArgumentOnTheLeft) {
    // The Sym text shows each product as (first-argument component * second-argument component),
    // with the sum nested from the left.
    EXPECT_EQ(dot4(symVec<4>("a"), symVec<4>("b")).text, "((((a1*b1)+(a2*b2))+(a3*b3))+(a4*b4))");
    EXPECT_EQ(dot2(symVec<2>("b"), symVec<2>("a")).text, "((b1*a1)+(b2*a2))");
}

TEST(Products, ScaleVecMultipliesEachComponentOnTheLeft) {
    EXPECT_BITS((Vec3{2, 4, 6}), scaleVec(Vec3{1, 2, 3}, 2.0f));
    EXPECT_BITS((Vec2{0, -0.0f}), scaleVec(Vec2{1, -2}, 0.0f));
    // x * x rounds to r, so each component is one rounded product; 1 * x is x exactly.
    EXPECT_BITS((Vec4{r, -r, 0, x}), scaleVec(Vec4{x, -x, 0, 1}, x));
    const auto scaled = scaleVec(symVec<3>("v"), Sym("s"));
    EXPECT_EQ(scaled[2].text, "(v3*s)");
}

TEST(Products, OuterVecHasOneRowPerFirstComponentAndOneColumnPerSecond) {
    // Column j of the result is the first vector scaled by component j of the second: 1*3 and 2*3
    // give the first column (3, 6).
    EXPECT_BITS((Mat23{{{3, 6}, {4, 8}, {5, 10}}}), outerVec(Vec2{1, 2}, Vec3{3, 4, 5}));
    EXPECT_BITS((Mat32{{{3, 4, 5}, {6, 8, 10}}}), outerVec(Vec3{3, 4, 5}, Vec2{1, 2}));
    EXPECT_BITS((Mat33{{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}}), outerVec(Vec3{1, 2, 3}, Vec3{1, 2, 3}));

    forEachShape([]<std::size_t N, std::size_t K>() {
        SCOPED_TRACE(testing::shapeName(N, K));
        const auto m = outerVec(symVec<N>("v"), symVec<K>("w"));
        for (std::size_t j = 0; j < K; ++j) {
            for (std::size_t i = 0; i < N; ++i) {
                // Element (row i, column j) is v_i times w_j, with v on the left.
                EXPECT_EQ(m[j][i].text, "(v" + std::to_string(i + 1) + "*w" + std::to_string(j + 1) + ")");
            }
        }
    });
}

TEST(Products, VecMatTakesEachColumnsDotProductWithTheVector) {
    // Column (3, 4) gives 1*3 + 2*4 = 11, and column (5, 6) gives 1*5 + 2*6 = 17.
    EXPECT_BITS((Vec2{11, 17}), vecMat(Vec2{1, 2}, Mat22{{{3, 4}, {5, 6}}}));
    EXPECT_BITS((Vec2{1, 2}), vecMat(Vec3{1, 2, 3}, Mat32{{{1, 0, 0}, {0, 1, 0}}}));
    EXPECT_BITS((Vec2{0, 0}), vecMat(Vec2{x, x}, Mat22{{{x, -x}, {-x, x}}}));
    // Column 1 sums 2^25 + 1 - 2^25 from the left and gets 0. Column 3 gives (-2^25) * (-2^-20) =
    // 32. Column 4 has three negative-zero products, and their sum stays -0.
    EXPECT_BITS((Vec4{0, 1, 32, -0.0f}),
                vecMat(Vec3{big, 1, -big}, Mat34{{{1, 1, 1}, {0, 1, 0}, {0, 0, -0x1p-20f}, {-0.0f, -0.0f, 0}}}));

    forEachShape([]<std::size_t N, std::size_t K>() {
        SCOPED_TRACE(testing::shapeName(N, K));
        const auto y = vecMat(symVec<N>("u"), symMat<N, K>("m"));
        for (std::size_t j = 0; j < K; ++j) {
            std::vector<std::string> terms;
            for (std::size_t i = 0; i < N; ++i) {
                terms.push_back("(u" + std::to_string(i + 1) + "*m" + std::to_string(i + 1) + std::to_string(j + 1) + ")");
            }
            // Each result component must be the left-nested sum of u_i * m_ij over the rows, in
            // row order.
            EXPECT_EQ(y[j].text, leftNested(terms));
        }
    });
}

} // namespace
} // namespace tarnwick::linalg
