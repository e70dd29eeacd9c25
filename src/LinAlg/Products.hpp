#pragma once

// Products of vectors: scaling, outer products, dot products and row vector
// times matrix. Every sum is left-nested from the first product, and in every
// product the first argument's element is the left operand.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/ProductsTest.cpp.

#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

namespace detail {

template <Element T, std::size_t N>
    requires ShapeSize<N>
constexpr T dot(const Vec<T, N>& a, const Vec<T, N>& b) {
    return leftSum<N>([&](std::size_t i) { return a[i] * b[i]; });
}

} // namespace detail

template <Element T, std::size_t N>
    requires ShapeSize<N>
constexpr Vec<T, N> scaleVec(const Vec<T, N>& v, const T& s) {
    return detail::generate<T, N>([&](std::size_t i) { return v[i] * s; });
}

// N rows, K columns: column j is v scaled by w[j].
template <Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Mat<T, N, K> outerVec(const Vec<T, N>& v, const Vec<T, K>& w) {
    return detail::generate<Vec<T, N>, K>([&](std::size_t j) { return scaleVec(v, w[j]); });
}

template <Element T>
constexpr T dot2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return detail::dot(a, b);
}

template <Element T>
constexpr T dot3(const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return detail::dot(a, b);
}

template <Element T>
constexpr T dot4(const Vec<T, 4>& a, const Vec<T, 4>& b) {
    return detail::dot(a, b);
}

// Component j is the dot product of u with column j.
template <Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Vec<T, K> vecMat(const Vec<T, N>& u, const Mat<T, N, K>& m) {
    return detail::generate<T, K>([&](std::size_t j) { return detail::dot(u, m[j]); });
}

} // namespace tarnwick::linalg
