#pragma once

// Right-handed rotations of 3D vectors about one coordinate axis: the two
// other components go through the 2D rotation once, the axis component is
// copied. The degree forms keep the exact quarter turns of rotateDeg2.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/Rotation3Test.cpp.

#include "LinAlg/Rotation2.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

namespace detail {

// Rotates the pair (v[first], v[second]) with turn and puts it back.
template <class V, class Turn>
V rotatePair(const V& v, std::size_t first, std::size_t second, Turn&& turn) {
    const auto pair = turn(Vec<typename V::value_type, 2>{v[first], v[second]});
    V result = v;
    result[first] = pair[0];
    result[second] = pair[1];
    return result;
}

} // namespace detail

template <Element T>
Vec<T, 3> rotateRadX3(const T& t, const Vec<T, 3>& v) {
    return detail::rotatePair(v, 1, 2, [&](const Vec<T, 2>& p) { return rotateRad2(t, p); });
}

template <Element T>
Vec<T, 3> rotateRadY3(const T& t, const Vec<T, 3>& v) {
    return detail::rotatePair(v, 2, 0, [&](const Vec<T, 2>& p) { return rotateRad2(t, p); });
}

template <Element T>
Vec<T, 3> rotateRadZ3(const T& t, const Vec<T, 3>& v) {
    return detail::rotatePair(v, 0, 1, [&](const Vec<T, 2>& p) { return rotateRad2(t, p); });
}

inline Vec3 rotateDegX3(float deg, const Vec3& v) {
    return detail::rotatePair(v, 1, 2, [&](const Vec2& p) { return rotateDeg2(deg, p); });
}

inline Vec3 rotateDegY3(float deg, const Vec3& v) {
    return detail::rotatePair(v, 2, 0, [&](const Vec2& p) { return rotateDeg2(deg, p); });
}

inline Vec3 rotateDegZ3(float deg, const Vec3& v) {
    return detail::rotatePair(v, 0, 1, [&](const Vec2& p) { return rotateDeg2(deg, p); });
}

} // namespace tarnwick::linalg
