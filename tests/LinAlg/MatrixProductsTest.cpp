#include "LinAlg/MatrixProducts.hpp"

#include <gtest/gtest.h>

#include "LinAlg/FloatBits.hpp"
#include "LinAlg/Symbolic.hpp"

namespace tarnwick::linalg {
namespace {

using testing::forEachShape;
using testing::forEachShape3;
using testing::leftNested;
using testing::symMat;
using testing::symVec;

// x * x rounds to r; a fused multiply-add would keep the 2^-24 in between.
const float x = testing::opaque(0x1.001p0f);
const float r = testing::opaque(0x1.002p0f);

std::string product(const std::string& left, const std::string& right) {
    return "(" + left + "*" + right + ")";
}

TEST(MatrixProducts, MatVecSumsTheColumnsWeightedByTheVector) {
    // Read as rows, the first matrix would give (17, 39).
    EXPECT_BITS((Vec2{23, 34}), matVec(Mat22{{{1, 2}, {3, 4}}}, Vec2{5, 6}));
    EXPECT_BITS((Vec2{6, 7}), matVec(Mat23{{{1, 0}, {0, 1}, {1, 1}}}, Vec3{2, 3, 4}));
    // First column first: 1e8 + (-1e8 + 1) would give 0.
    EXPECT_BITS((Vec2{1, 0}), matVec(Mat23{{{1e8f, 0}, {-1e8f, 0}, {1, 0}}}, Vec3{1, 1, 1}));
    // The sum starts from the first product, not from +0.
    EXPECT_BITS((Vec2{-0.0f, -0.0f}), matVec(Mat22{{{-1, -1}, {-1, -1}}}, Vec2{0, 0}));
    // Fused, x * x + x * -x would keep 2^-24.
    EXPECT_BITS((Vec4{0, 0, r, -0.0f}), matVec(Mat42{{{x, -x, x, -0.0f}, {x, -x, 0, 0}}}, Vec2{x, -x}));
}

TEST(MatrixProducts, MatVecFormsEachElementFromItsOwnRowInColumnOrder) {
    forEachShape([]<std::size_t N, std::size_t K>() {
        SCOPED_TRACE(testing::shapeName(N, K));
        const auto y = matVec(symMat<N, K>("a"), symVec<K>("x"));
        for (std::size_t i = 0; i < N; ++i) {
            std::vector<std::string> terms;
            for (std::size_t k = 0; k < K; ++k) {
                terms.push_back(product("a" + std::to_string(i + 1) + std::to_string(k + 1), "x" + std::to_string(k + 1)));
            }
            EXPECT_EQ(y[i].text, leftNested(terms));
        }
    });
}

TEST(MatrixProducts, MatMatMultipliesColumnByColumn) {
    const Mat23 a{{{0x1p24f, 0}, {1, 0}, {1, 0}}};
    const Mat32 b{{{1, 1, 1}, {-1, 0, -1}}};
    // 2^24 + 1 rounds back to 2^24 twice; grouped the other way it is 2^24 + 2.
    EXPECT_BITS((Mat22{{{0x1p24f, 0}, {-0x1p24f, 0}}}), matMat(a, b));

    const Mat22 rows{{{-0.0f, 1}, {-0.0f, 2}}};
    const Mat22 ones{{{1, 1}, {3, 4}}};
    EXPECT_BITS((Mat22{{{-0.0f, 3}, {-0.0f, 11}}}), matMat(rows, ones));

    // Rows (1, 2), (3, 4) times rows (5, 6), (7, 8).
    EXPECT_BITS((Mat22{{{19, 43}, {22, 50}}}), matMat(Mat22{{{1, 3}, {2, 4}}}, Mat22{{{5, 7}, {6, 8}}}));
}

TEST(MatrixProducts, MatMatEntryIsTheRowOfTheLeftTimesTheColumnOfTheRight) {
    forEachShape3([]<std::size_t N, std::size_t K, std::size_t J>() {
        SCOPED_TRACE(testing::shapeName(N, K) + " x " + testing::shapeName(K, J));
        const auto c = matMat(symMat<N, K>("a"), symMat<K, J>("b"));
        for (std::size_t j = 0; j < J; ++j) {
            for (std::size_t i = 0; i < N; ++i) {
                std::vector<std::string> terms;
                for (std::size_t k = 0; k < K; ++k) {
                    terms.push_back(product("a" + std::to_string(i + 1) + std::to_string(k + 1),
                                            "b" + std::to_string(k + 1) + std::to_string(j + 1)));
                }
                EXPECT_EQ(c[j][i].text, leftNested(terms));
            }
        }
    });
}

} // namespace
} // namespace tarnwick::linalg
