#pragma once

// The value shapes of the vector algebra: vectors of 2 to 4 elements and
// matrices of 2 to 4 rows and columns, each matrix a tuple of its columns.
// Every operation is generic over the element type; the system uses float.

#include <array>
#include <cstddef>
#include <utility>

namespace tarnwick::linalg {

template <std::size_t N>
concept ShapeSize = N >= 2 && N <= 4;

namespace detail {

template <class T>
inline constexpr bool isArray = false;
template <class T, std::size_t N>
inline constexpr bool isArray<std::array<T, N>> = true;

} // namespace detail

// An element is anything but a tuple, so that a matrix never passes for a
// vector of vectors.
template <class T>
concept Element = !detail::isArray<T>;

// N elements; component i is x, y, z, w for i = 0, 1, 2, 3.
template <class T, std::size_t N>
using Vec = std::array<T, N>;

// N rows and K columns, held as K columns of N elements: m[j][i] is row i of
// column j.
template <class T, std::size_t N, std::size_t K>
using Mat = std::array<Vec<T, N>, K>;

using Vec2 = Vec<float, 2>;
using Vec3 = Vec<float, 3>;
using Vec4 = Vec<float, 4>;

using Mat22 = Mat<float, 2, 2>;
using Mat23 = Mat<float, 2, 3>;
using Mat24 = Mat<float, 2, 4>;
using Mat32 = Mat<float, 3, 2>;
using Mat33 = Mat<float, 3, 3>;
using Mat34 = Mat<float, 3, 4>;
using Mat42 = Mat<float, 4, 2>;
using Mat43 = Mat<float, 4, 3>;
using Mat44 = Mat<float, 4, 4>;

namespace detail {

// {f(0), ..., f(N - 1)} as an array of T, without default-constructing T.
template <class T, std::size_t N, class F>
constexpr std::array<T, N> generate(F&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<T, N>{f(I)...};
    }(std::make_index_sequence<N>{});
}

// ((term(0) + term(1)) + term(2)) + ...: left-nested, starting from the
// first term rather than from a zero, so that signed zeros and rounding come
// out of the terms alone.
template <std::size_t N, class F>
constexpr auto leftSum(F&& term) {
    auto sum = term(0);
    for (std::size_t k = 1; k < N; ++k) {
        sum = sum + term(k);
    }
    return sum;
}

// The element type's ordering, not std::min/std::max: these two send a NaN
// operand to a fixed side, which the angle clamps rely on.
template <class T>
constexpr T orderMin(const T& x, const T& y) {
    return x <= y ? x : y;
}

template <class T>
constexpr T orderMax(const T& x, const T& y) {
    return x <= y ? y : x;
}

} // namespace detail

template <class F, Element T, std::size_t N>
    requires ShapeSize<N>
constexpr Vec<T, N> zipWithMat(F&& f, const Vec<T, N>& a, const Vec<T, N>& b) {
    return detail::generate<T, N>([&](std::size_t i) { return f(a[i], b[i]); });
}

// Not called by the run (the matrix form): one of LinAlg's operations, exercised by tests/LinAlg/ShapesTest.cpp.
template <class F, Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Mat<T, N, K> zipWithMat(F&& f, const Mat<T, N, K>& a, const Mat<T, N, K>& b) {
    return detail::generate<Vec<T, N>, K>([&](std::size_t j) { return zipWithMat(f, a[j], b[j]); });
}

// Not called by the run (both mapMat forms): LinAlg operations, exercised by tests/LinAlg/ShapesTest.cpp.
template <class F, Element T, std::size_t N>
    requires ShapeSize<N>
constexpr Vec<T, N> mapMat(F&& f, const Vec<T, N>& a) {
    return detail::generate<T, N>([&](std::size_t i) { return f(a[i]); });
}

template <class F, Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Mat<T, N, K> mapMat(F&& f, const Mat<T, N, K>& a) {
    return detail::generate<Vec<T, N>, K>([&](std::size_t j) { return mapMat(f, a[j]); });
}

namespace detail {

template <Element T, std::size_t N>
    requires ShapeSize<N>
constexpr Mat<T, N, N> identity() {
    return generate<Vec<T, N>, N>([](std::size_t j) {
        return generate<T, N>([j](std::size_t i) { return i == j ? static_cast<T>(1) : static_cast<T>(0); });
    });
}

} // namespace detail

// Not called by the run (identity2/3/4): LinAlg operations, exercised by tests/LinAlg/ShapesTest.cpp.
template <Element T = float>
constexpr Mat<T, 2, 2> identity2() {
    return detail::identity<T, 2>();
}

template <Element T = float>
constexpr Mat<T, 3, 3> identity3() {
    return detail::identity<T, 3>();
}

template <Element T = float>
constexpr Mat<T, 4, 4> identity4() {
    return detail::identity<T, 4>();
}

} // namespace tarnwick::linalg
