#pragma once

// Homogeneous coordinates: a 2D or 3D vector extended by 0 (a direction) or 1
// (a point), and reflections through the origin as 3x3 and 4x4 matrices.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/HomogeneousTest.cpp.

#include "LinAlg/Products.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

namespace detail {

template <Element T, std::size_t N>
constexpr Vec<T, N + 1> extend(const Vec<T, N>& v, const T& last) {
    return generate<T, N + 1>([&](std::size_t i) { return i < N ? v[i] : last; });
}

// I - 2 m m^T with m the normal extended as a direction, element by element:
// the product doubled first, then taken from the identity element. The
// normal is used as given, not normalised.
template <Element T, std::size_t N>
constexpr Mat<T, N + 1, N + 1> reflection(const Vec<T, N>& n) {
    const Vec<T, N + 1> m = extend(n, static_cast<T>(0));
    const T two = static_cast<T>(2);
    return zipWithMat([&](const T& i, const T& o) { return i - o * two; }, identity<T, N + 1>(), outerVec(m, m));
}

} // namespace detail

template <Element T>
constexpr Vec<T, 3> homDir3(const Vec<T, 2>& v) {
    return detail::extend(v, static_cast<T>(0));
}

template <Element T>
constexpr Vec<T, 3> homPoint3(const Vec<T, 2>& v) {
    return detail::extend(v, static_cast<T>(1));
}

template <Element T>
constexpr Vec<T, 4> homDir4(const Vec<T, 3>& v) {
    return detail::extend(v, static_cast<T>(0));
}

template <Element T>
constexpr Vec<T, 4> homPoint4(const Vec<T, 3>& v) {
    return detail::extend(v, static_cast<T>(1));
}

// Across the line through the origin perpendicular to n (unit length for a
// true reflection).
template <Element T>
constexpr Mat<T, 3, 3> reflection3(const Vec<T, 2>& n) {
    return detail::reflection(n);
}

// Across the plane through the origin perpendicular to n.
template <Element T>
constexpr Mat<T, 4, 4> reflection4(const Vec<T, 3>& n) {
    return detail::reflection(n);
}

} // namespace tarnwick::linalg
