#pragma once

// Rotation of 2D vectors about the origin, counter-clockwise for a positive
// angle (first axis right, second axis up). The degree form is exact for
// whole quarter turns: it only exchanges and negates components there.

#include <numbers>

#include "Common/Helpers.hpp"
#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

template <Element T>
Vec<T, 2> rotateRad2(const T& t, const Vec<T, 2>& v) {
    const T c = detail::cosine(t);
    const T s = detail::sine(t);
    return {c * v[0] - s * v[1], s * v[0] + c * v[1]};
}

// The angle is converted once, as (d * pi) / 180, and shared by every vector
// the returned function rotates.
template <Element T>
auto degRotation2(const T& d) {
    const T t = (d * std::numbers::pi_v<T>) / static_cast<T>(180);
    return [t](const Vec<T, 2>& v) { return rotateRad2(t, v); };
}

// Quarter turns are recognised on the angle reduced modulo 360; any other
// angle is converted unreduced, so 405 turns by (405 * pi) / 180, not by
// (45 * pi) / 180.
inline Vec2 rotateDeg2(float a, const Vec2& v) {
    const float r = common::modFrac(a, static_cast<float>(360));
    if (r == static_cast<float>(0)) {
        return v;
    }
    if (r == static_cast<float>(90)) {
        return {-v[1], v[0]};
    }
    if (r == static_cast<float>(180)) {
        return {-v[0], -v[1]};
    }
    if (r == static_cast<float>(270)) {
        return {v[1], -v[0]};
    }
    return degRotation2(a)(v);
}

// Clockwise: the exchanged pair rotated counter-clockwise, exchanged back.
// Not called by the run (both clockwise forms): LinAlg operations, exercised by tests/LinAlg/Rotation2Test.cpp.
template <Element T>
Vec<T, 2> rotateRadCw2(const T& t, const Vec<T, 2>& v) {
    const Vec<T, 2> turned = rotateRad2(t, Vec<T, 2>{v[1], v[0]});
    return {turned[1], turned[0]};
}

inline Vec2 rotateDegCw2(float deg, const Vec2& v) {
    const Vec2 turned = rotateDeg2(deg, Vec2{v[1], v[0]});
    return {turned[1], turned[0]};
}

} // namespace tarnwick::linalg
