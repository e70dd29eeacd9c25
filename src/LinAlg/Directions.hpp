#pragma once

// Directions from angles in degrees, and the module's small constant.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/DirectionsTest.cpp.

#include <numbers>

#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

namespace detail {

// k * degrees with k = pi / 180 formed first; 90 becomes the float nearest
// pi / 2. Not reduced modulo 360.
template <Element T>
T radiansFromDegrees(const T& degrees) {
    const T k = std::numbers::pi_v<T> / static_cast<T>(180);
    return k * degrees;
}

} // namespace detail

// Unit direction: yaw 0, pitch 0 looks along -z; positive yaw turns towards
// -x, positive pitch raises towards +y (up).
template <Element T>
Vec<T, 3> dirFromYawPitch(const T& yaw, const T& pitch) {
    const T y = detail::radiansFromDegrees(yaw);
    const T p = detail::radiansFromDegrees(pitch);
    const T cosP = detail::cosine(p);
    return {-(detail::sine(y) * cosP), detail::sine(p), -(detail::cosine(y) * cosP)};
}

// The plane counterpart of dirFromYawPitch with pitch 0: (x, z) of that
// direction.
template <Element T>
Vec<T, 2> dirFromAngle(const T& a) {
    const T r = detail::radiansFromDegrees(a);
    return {-detail::sine(r), -detail::cosine(r)};
}

template <Element T = float>
constexpr T epsilon() {
    return static_cast<T>(1) / static_cast<T>(1000000);
}

} // namespace tarnwick::linalg
