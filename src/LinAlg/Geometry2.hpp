#pragma once

// Plane geometry: the 2D cross product, distance from a line, and the two
// small solves (coordinates in a basis, where two lines meet). A solve whose
// determinant is not above the caller's tolerance has no result.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/Geometry2Test.cpp.

#include <optional>

#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Shapes.hpp"
#include "LinAlg/VectorOps.hpp"

namespace tarnwick::linalg {

// The points point + t * dir; dir need not be of unit length.
template <Element T, std::size_t N>
struct Line {
    Vec<T, N> point;
    Vec<T, N> dir;
};

using Line2 = Line<float, 2>;

// The determinant of the columns a and b: positive when b lies
// counter-clockwise of a.
template <Element T>
constexpr T cross2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return a[0] * b[1] - b[0] * a[1];
}

template <Element T>
constexpr T crossVec2(const Vec<T, 2>& a, const Vec<T, 2>& b) {
    return cross2(a, b);
}

// Signed: negative on the left of the direction, positive on its right.
template <Element T>
T distPointLine2(const Line<T, 2>& line, const Vec<T, 2>& q) {
    const Vec<T, 2> w = subVec2(q, line.point);
    return cross2(w, line.dir) / lengthVec2(line.dir);
}

// (s, t) with s * a + t * b = v, by Cramer's rule.
template <Element T>
std::optional<Vec<T, 2>> basisCoords2(const T& eps, const Vec<T, 2>& a, const Vec<T, 2>& b, const Vec<T, 2>& v) {
    const T det = cross2(a, b);
    if (detail::absolute(det) > eps) {
        return Vec<T, 2>{cross2(v, b) / det, cross2(a, v) / det};
    }
    return std::nullopt;
}

// The parameters (s, t) at which line1.point + s * line1.dir meets
// line2.point + t * line2.dir; not limited to [0, 1].
template <Element T>
std::optional<Vec<T, 2>> lineLineParams2(const T& eps, const Line<T, 2>& line1, const Line<T, 2>& line2) {
    const T det = cross2(line1.dir, line2.dir);
    if (detail::absolute(det) > eps) {
        const Vec<T, 2> w = subVec2(line2.point, line1.point);
        return Vec<T, 2>{cross2(w, line2.dir) / det, cross2(w, line1.dir) / det};
    }
    return std::nullopt;
}

} // namespace tarnwick::linalg
