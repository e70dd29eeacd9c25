/*
 * Checks the element-wise helpers on vectors and column-stored matrices. zipWithMat combines two
 * operands element by element, mapMat applies a function to each element, and identity2 to
 * identity4 build identity matrices, also for Sym. The Sym text shows that zipWithMat passes the
 * first operand's element as the left argument.
 */
#include "LinAlg/Shapes.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"
#include "LinAlg/Symbolic.hpp"

namespace tarnwick::linalg {
namespace {

using testing::Sym;
using testing::symMat;
using testing::symVec;

TEST(Shapes, ZipWithMatPassesTheFirstOperandsElementFirst) {
    // Vectors work as single-column operands: 5-1, 7-2 and 9-3.
    EXPECT_BITS((Vec3{4, 5, 6}), zipWithMat(std::minus<>{}, Vec3{5, 7, 9}, Vec3{1, 2, 3}));
    const auto pairs = zipWithMat(std::minus<>{}, symVec<4>("a"), symVec<4>("b"));
    EXPECT_EQ(pairs[0].text, "(a1-b1)");
    EXPECT_EQ(pairs[3].text, "(a4-b4)");
}

TEST(Shapes, ZipWithMatCombinesMatricesColumnByColumn) {
    const Mat23 a{{{1, 2}, {3, 4}, {5, 6}}};
    const Mat23 b{{{10, 20}, {30, 40}, {50, 60}}};
    EXPECT_BITS((Mat23{{{11, 22}, {33, 44}, {55, 66}}}), zipWithMat(std::plus<>{}, a, b));

    const auto m = zipWithMat(std::minus<>{}, symMat<3, 4>("a"), symMat<3, 4>("b"));
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string rc = std::to_string(i + 1) + std::to_string(j + 1);
            // Element (i, j) of each input is paired only with the same position in the other.
            EXPECT_EQ(m[j][i].text, "(a" + rc + "-b" + rc + ")");
        }
    }
}

TEST(Shapes, MapMatTransformsEveryElementInPlace) {
    Mat34 m{};
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The value 10 * column + row makes every position distinct; (row 0, column 0) holds
            // 0.
            m[j][i] = static_cast<float>(10 * j + i);
        }
    }
    const Mat34 negated = mapMat(std::negate<>{}, m);
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_BITS(-m[j][i], negated[j][i]);
        }
    }
    // Element (0, 0) is 0: negation gives -0.
    EXPECT_BITS(-0.0f, negated[0][0]);
    // Element (3, 4): component 3 of column 4.
    EXPECT_BITS(-32.0f, negated[3][2]);

    // Identity mapping keeps the -0 bits and the shape, for a vector and for a tall Mat42.
    EXPECT_BITS((Vec4{1, -0.0f, 3, 4}), mapMat(std::identity{}, Vec4{1, -0.0f, 3, 4}));
    const Mat42 tall{{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    EXPECT_BITS(tall, mapMat(std::identity{}, tall));
}

TEST(Shapes, IdentityHasOnesOnTheDiagonalAndPositiveZerosElsewhere) {
    EXPECT_BITS((Mat22{{{1, 0}, {0, 1}}}), identity2());
    EXPECT_BITS((Mat33{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), identity3());
    EXPECT_BITS((Mat44{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}), identity4());

    const auto symbolic = identity3<Sym>();
    // Built from integers, the Sym identity writes its entries as 1 and 0.
    EXPECT_EQ(symbolic[1][1].text, "1");
    EXPECT_EQ(symbolic[2][1].text, "0");
}

} // namespace
} // namespace tarnwick::linalg
