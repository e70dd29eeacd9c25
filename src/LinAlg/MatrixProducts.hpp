#pragma once

// Matrix times column vector and matrix times matrix, for every shape of 2 to
// 4 rows and columns. Each element is a left-nested sum over the columns,
// from the first product, with the left operand's element as the left factor.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/MatrixProductsTest.cpp.

#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

// The sum of a's columns weighted by x's elements: y[r] = a[0][r]*x[0] + ...
template <Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Vec<T, N> matVec(const Mat<T, N, K>& a, const Vec<T, K>& x) {
    return detail::generate<T, N>([&](std::size_t r) {
        return detail::leftSum<K>([&](std::size_t k) { return a[k][r] * x[k]; });
    });
}

// Column j of the product is matVec(a, b[j]).
template <Element T, std::size_t N, std::size_t K, std::size_t J>
    requires ShapeSize<N> && ShapeSize<K> && ShapeSize<J>
constexpr Mat<T, N, J> matMat(const Mat<T, N, K>& a, const Mat<T, K, J>& b) {
    return detail::generate<Vec<T, N>, J>([&](std::size_t j) { return matVec(a, b[j]); });
}

} // namespace tarnwick::linalg
