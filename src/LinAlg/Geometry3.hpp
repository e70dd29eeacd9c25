#pragma once

// Space geometry: cross and triple products, distance from a line, and the
// solves where lines and planes meet. A solve whose determinant is not above
// the caller's tolerance has no result.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/Geometry3Test.cpp.

#include <optional>

#include "LinAlg/ElementMath.hpp"
#include "LinAlg/Geometry2.hpp"
#include "LinAlg/Products.hpp"
#include "LinAlg/Shapes.hpp"
#include "LinAlg/VectorOps.hpp"

namespace tarnwick::linalg {

using Line3 = Line<float, 3>;

// The points x with dot3(x, normal) = offset; normal need not be of unit
// length.
template <Element T>
struct NormalPlane {
    Vec<T, 3> normal;
    T offset;
};

using NormalPlane3 = NormalPlane<float>;

// The points origin + u * edge1 + v * edge2.
template <Element T>
struct SpanPlane {
    Vec<T, 3> origin;
    Vec<T, 3> edge1;
    Vec<T, 3> edge2;
};

using SpanPlane3 = SpanPlane<float>;

template <Element T>
constexpr Vec<T, 3> cross3(const Vec<T, 3>& a, const Vec<T, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

template <Element T>
constexpr T tripleProduct3(const Vec<T, 3>& a, const Vec<T, 3>& b, const Vec<T, 3>& c) {
    return dot3(a, cross3(b, c));
}

template <Element T>
T distPointLine3(const Line<T, 3>& line, const Vec<T, 3>& q) {
    const Vec<T, 3> w = subVec3(q, line.point);
    return lengthVec3(cross3(w, line.dir)) / lengthVec3(line.dir);
}

// The parameter t at which the line meets the plane.
template <Element T>
std::optional<T> linePlaneParam3(const T& eps, const Line<T, 3>& line, const NormalPlane<T>& plane) {
    const T dn = dot3(line.dir, plane.normal);
    if (detail::absolute(dn) > eps) {
        return (plane.offset - dot3(line.point, plane.normal)) / dn;
    }
    return std::nullopt;
}

// The common point of three planes, by Cramer's rule: each determinant is the
// triple product of its rows, row i from plane i.
template <Element T>
std::optional<Vec<T, 3>> intersectPlanes3(const T& eps, const NormalPlane<T>& plane1, const NormalPlane<T>& plane2,
                                          const NormalPlane<T>& plane3) {
    const Vec<T, 3>& n1 = plane1.normal;
    const Vec<T, 3>& n2 = plane2.normal;
    const Vec<T, 3>& n3 = plane3.normal;
    const T det = dot3(n1, cross3(n2, n3));
    if (detail::absolute(det) > eps) {
        const T& c1 = plane1.offset;
        const T& c2 = plane2.offset;
        const T& c3 = plane3.offset;
        const T x = dot3(Vec<T, 3>{c1, n1[1], n1[2]}, cross3(Vec<T, 3>{c2, n2[1], n2[2]}, Vec<T, 3>{c3, n3[1], n3[2]}));
        const T y = dot3(Vec<T, 3>{n1[0], c1, n1[2]}, cross3(Vec<T, 3>{n2[0], c2, n2[2]}, Vec<T, 3>{n3[0], c3, n3[2]}));
        const T z = dot3(Vec<T, 3>{n1[0], n1[1], c1}, cross3(Vec<T, 3>{n2[0], n2[1], c2}, Vec<T, 3>{n3[0], n3[1], c3}));
        return Vec<T, 3>{x / det, y / det, z / det};
    }
    return std::nullopt;
}

// (alpha, beta, gamma) with alpha * a + beta * b + gamma * c = v.
template <Element T>
std::optional<Vec<T, 3>> basisCoords3(const T& eps, const Vec<T, 3>& a, const Vec<T, 3>& b, const Vec<T, 3>& c,
                                      const Vec<T, 3>& v) {
    const T det = dot3(a, cross3(b, c));
    if (detail::absolute(det) > eps) {
        return Vec<T, 3>{dot3(v, cross3(b, c)) / det, dot3(v, cross3(c, a)) / det, dot3(v, cross3(a, b)) / det};
    }
    return std::nullopt;
}

// (t, u, v) with line.point + t * line.dir = origin + u * edge1 + v * edge2;
// u and v are not limited to the parallelogram or triangle of the edges.
template <Element T>
std::optional<Vec<T, 3>> linePlaneCoords3(const T& eps, const Line<T, 3>& line, const SpanPlane<T>& plane) {
    const Vec<T, 3>& d = line.dir;
    const Vec<T, 3>& e1 = plane.edge1;
    const Vec<T, 3>& e2 = plane.edge2;
    const T det = dot3(d, cross3(e1, e2));
    if (detail::absolute(det) > eps) {
        const Vec<T, 3> w = subVec3(plane.origin, line.point);
        return Vec<T, 3>{dot3(w, cross3(e1, e2)) / det, dot3(w, cross3(d, e2)) / det, dot3(w, cross3(e1, d)) / det};
    }
    return std::nullopt;
}

} // namespace tarnwick::linalg
