#pragma once

// Homogeneous transform matrices (2D as 3x3, 3D as 4x4), transposes and the
// perpendicular of a 2D vector. Entries are placed, never computed, apart
// from the sine, cosine and negated sine of a rotation angle in radians.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/TransformsTest.cpp.

#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

template <Element T>
Mat<T, 3, 3> rotation3(const T& t) {
    const T c = detail::cosine(t);
    const T s = detail::sine(t);
    const T o{0};
    const T l{1};
    return {{{c, s, o}, {-s, c, o}, {o, o, l}}};
}

// Turns x towards y, keeps z.
template <Element T>
Mat<T, 4, 4> rotationZ4(const T& t) {
    const T c = detail::cosine(t);
    const T s = detail::sine(t);
    const T o{0};
    const T l{1};
    return {{{c, s, o, o}, {-s, c, o, o}, {o, o, l, o}, {o, o, o, l}}};
}

// Turns z towards x, keeps y.
template <Element T>
Mat<T, 4, 4> rotationY4(const T& t) {
    const T c = detail::cosine(t);
    const T s = detail::sine(t);
    const T o{0};
    const T l{1};
    return {{{c, o, -s, o}, {o, l, o, o}, {s, o, c, o}, {o, o, o, l}}};
}

// Turns y towards z, keeps x.
template <Element T>
Mat<T, 4, 4> rotationX4(const T& t) {
    const T c = detail::cosine(t);
    const T s = detail::sine(t);
    const T o{0};
    const T l{1};
    return {{{l, o, o, o}, {o, c, s, o}, {o, -s, c, o}, {o, o, o, l}}};
}

template <Element T>
constexpr Mat<T, 3, 3> scaling3(const Vec<T, 2>& f) {
    const T o{0};
    const T l{1};
    return {{{f[0], o, o}, {o, f[1], o}, {o, o, l}}};
}

template <Element T>
constexpr Mat<T, 4, 4> scaling4(const Vec<T, 3>& f) {
    const T o{0};
    const T l{1};
    return {{{f[0], o, o, o}, {o, f[1], o, o}, {o, o, f[2], o}, {o, o, o, l}}};
}

template <Element T>
constexpr Mat<T, 3, 3> translation3(const Vec<T, 2>& d) {
    const T o{0};
    const T l{1};
    return {{{l, o, o}, {o, l, o}, {d[0], d[1], l}}};
}

template <Element T>
constexpr Mat<T, 4, 4> translation4(const Vec<T, 3>& d) {
    const T o{0};
    const T l{1};
    return {{{l, o, o, o}, {o, l, o, o}, {o, o, l, o}, {d[0], d[1], d[2], l}}};
}

// Column n of the result is row n of m.
template <Element T, std::size_t N, std::size_t K>
    requires ShapeSize<N> && ShapeSize<K>
constexpr Mat<T, K, N> transposeMat(const Mat<T, N, K>& m) {
    return detail::generate<Vec<T, K>, N>([&](std::size_t n) {
        return detail::generate<T, K>([&](std::size_t k) { return m[k][n]; });
    });
}

// The quarter turn that takes the x axis to the y axis.
template <Element T>
constexpr Vec<T, 2> perp2(const Vec<T, 2>& v) {
    return {-v[1], v[0]};
}

} // namespace tarnwick::linalg
