#pragma once

// Arithmetic, lengths and angles of 2, 3 and 4 component vectors. One generic
// form per operation; the public names carry the vector's dimension.

#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Products.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

namespace detail {

template <Element T, std::size_t N>
constexpr Vec<T, N> addVec(const Vec<T, N>& a, const Vec<T, N>& b) {
    return zipWithMat([](const T& x, const T& y) { return x + y; }, a, b);
}

template <Element T, std::size_t N>
constexpr Vec<T, N> subVec(const Vec<T, N>& a, const Vec<T, N>& b) {
    return zipWithMat([](const T& x, const T& y) { return x - y; }, a, b);
}

// A change of sign, not 0 - x: a zero component becomes -0.
template <Element T, std::size_t N>
constexpr Vec<T, N> negateVec(const Vec<T, N>& v) {
    return mapMat([](const T& x) { return -x; }, v);
}

// Multiplies by the reciprocal, formed once; a component may differ in the
// last place from v[i] / s.
template <Element T, std::size_t N>
constexpr Vec<T, N> divVec(const Vec<T, N>& v, const T& s) {
    const T r = static_cast<T>(1) / s;
    return scaleVec(v, r);
}

template <Element T, std::size_t N>
constexpr T lengthSqVec(const Vec<T, N>& v) {
    return dot(v, v);
}

template <Element T, std::size_t N>
T lengthVec(const Vec<T, N>& v) {
    return squareRoot(lengthSqVec(v));
}

// The unsigned angle in radians; 0 when the product of the lengths is not
// above eps. The clamp sends a ratio just past +-1, or a NaN, into acos's
// domain.
template <Element T, std::size_t N>
T angleVec(const T& eps, const Vec<T, N>& a, const Vec<T, N>& b) {
    const T l = lengthVec(a) * lengthVec(b);
    if (absolute(l) > eps) {
        const T k = dot(a, b) / l;
        const T k1 = orderMin(static_cast<T>(1), k);
        const T k2 = orderMax(-static_cast<T>(1), k1);
        return arcCosine(k2);
    }
    return static_cast<T>(0);
}

} // namespace detail

// Not called by the run (it adds with addVec3): a LinAlg operation, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> addVec2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return detail::addVec(a, b);
}

template <Element T>
constexpr Vec<T, 3> addVec3(const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return detail::addVec(a, b);
}

// Not called by the run (it adds with addVec3): a LinAlg operation, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 4> addVec4(const Vec<T, 4>& a, const Vec<T, 4>& b) {
    return detail::addVec(a, b);
}

// Not called by the run (subVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> subVec2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return detail::subVec(a, b);
}

template <Element T>
constexpr Vec<T, 3> subVec3(const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return detail::subVec(a, b);
}

template <Element T>
constexpr Vec<T, 4> subVec4(const Vec<T, 4>& a, const Vec<T, 4>& b) {
    return detail::subVec(a, b);
}

// Not called by the run (negateVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> negateVec2(const Vec<T, 2>& v) {
    return detail::negateVec(v);
}

template <Element T>
constexpr Vec<T, 3> negateVec3(const Vec<T, 3>& v) {
    return detail::negateVec(v);
}

template <Element T>
constexpr Vec<T, 4> negateVec4(const Vec<T, 4>& v) {
    return detail::negateVec(v);
}

// Not called by the run (mulVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> mulVec2(const Vec<T, 2>& v, const T& s) {
    return scaleVec(v, s);
}

template <Element T>
constexpr Vec<T, 3> mulVec3(const Vec<T, 3>& v, const T& s) {
    return scaleVec(v, s);
}

template <Element T>
constexpr Vec<T, 4> mulVec4(const Vec<T, 4>& v, const T& s) {
    return scaleVec(v, s);
}

// Not called by the run (scalarMulVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> scalarMulVec2(const T& s, const Vec<T, 2>& v) {
    return scaleVec(v, s);
}

template <Element T>
constexpr Vec<T, 3> scalarMulVec3(const T& s, const Vec<T, 3>& v) {
    return scaleVec(v, s);
}

template <Element T>
constexpr Vec<T, 4> scalarMulVec4(const T& s, const Vec<T, 4>& v) {
    return scaleVec(v, s);
}

// Not called by the run (divVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr Vec<T, 2> divVec2(const Vec<T, 2>& v, const T& s) {
    return detail::divVec(v, s);
}

template <Element T>
constexpr Vec<T, 3> divVec3(const Vec<T, 3>& v, const T& s) {
    return detail::divVec(v, s);
}

template <Element T>
constexpr Vec<T, 4> divVec4(const Vec<T, 4>& v, const T& s) {
    return detail::divVec(v, s);
}

// Not called by the run (dotVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr T dotVec2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return detail::dot(a, b);
}

template <Element T>
constexpr T dotVec3(const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return detail::dot(a, b);
}

template <Element T>
constexpr T dotVec4(const Vec<T, 4>& a, const Vec<T, 4>& b) {
    return detail::dot(a, b);
}

// Not called by the run (lengthSqVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
constexpr T lengthSqVec2(const Vec<T, 2>& v) {
    return detail::lengthSqVec(v);
}

template <Element T>
constexpr T lengthSqVec3(const Vec<T, 3>& v) {
    return detail::lengthSqVec(v);
}

template <Element T>
constexpr T lengthSqVec4(const Vec<T, 4>& v) {
    return detail::lengthSqVec(v);
}

// Not called by the run (lengthVec2/3/4): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
T lengthVec2(const Vec<T, 2>& v) {
    return detail::lengthVec(v);
}

template <Element T>
T lengthVec3(const Vec<T, 3>& v) {
    return detail::lengthVec(v);
}

template <Element T>
T lengthVec4(const Vec<T, 4>& v) {
    return detail::lengthVec(v);
}

// Not called by the run (angleVec2/3): LinAlg operations, exercised by tests/LinAlg/VectorOpsTest.cpp.
template <Element T>
T angleVec2(const T& eps, const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return detail::angleVec(eps, a, b);
}

template <Element T>
T angleVec3(const T& eps, const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return detail::angleVec(eps, a, b);
}

} // namespace tarnwick::linalg
