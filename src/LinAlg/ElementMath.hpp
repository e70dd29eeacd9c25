#pragma once

// The element type's sine, cosine, arc cosine, square root and absolute
// value. For float the trigonometric functions take the float argument,
// evaluate in double and round once, so that results do not hang on the
// accuracy of the single-precision library routines.

#include <cmath>

namespace tarnwick::linalg::detail {

template <class T>
T sine(const T& x) {
    using std::sin;
    return sin(x);
}

template <class T>
T cosine(const T& x) {
    using std::cos;
    return cos(x);
}

template <class T>
T arcCosine(const T& x) {
    using std::acos;
    return acos(x);
}

template <class T>
T squareRoot(const T& x) {
    using std::sqrt;
    return sqrt(x);
}

template <class T>
T absolute(const T& x) {
    using std::abs;
    return abs(x);
}

inline float sine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

inline float cosine(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

inline float arcCosine(float x) {
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

} // namespace tarnwick::linalg::detail
