#pragma once

// Bit-for-bit comparison of floats, vectors and matrices: -0 differs from +0,
// and any NaN matches any NaN (sign and payload of a NaN are not portable).

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tarnwick::linalg::testing {

// Hides a value from the optimiser, so that the arithmetic under test runs at
// run time, where a compiler that contracts into fused multiply-adds would.
inline float opaque(float value) {
    volatile float hidden = value;
    return hidden;
}

inline bool sameBits(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

template <class T, std::size_t N>
bool sameBits(const std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!sameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

inline std::string describe(float x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g [%a]", static_cast<double>(x), static_cast<double>(x));
    return buf;
}

template <class T, std::size_t N>
std::string describe(const std::array<T, N>& v) {
    std::string text = "(";
    for (std::size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : ", ") + describe(v[i]);
    }
    return text + ")";
}

template <class T>
::testing::AssertionResult bitsEqual(const char* expectedExpr, const char* actualExpr, const T& expected,
                                     const T& actual) {
    if (sameBits(expected, actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actualExpr << " is " << describe(actual) << "\n"
                                         << expectedExpr << " is " << describe(expected);
}

} // namespace tarnwick::linalg::testing

#define EXPECT_BITS(expected, actual) EXPECT_PRED_FORMAT2(::tarnwick::linalg::testing::bitsEqual, expected, actual)

namespace tarnwick::linalg::testing {

template <class T>
::testing::AssertionResult optionalBitsEqual(const char* expectedExpr, const char* actualExpr,
                                             const std::optional<T>& expected, const std::optional<T>& actual) {
    if (!expected && !actual) {
        return ::testing::AssertionSuccess();
    }
    if (expected && actual) {
        return bitsEqual(expectedExpr, actualExpr, *expected, *actual);
    }
    return ::testing::AssertionFailure() << actualExpr << " is " << (actual ? describe(*actual) : "absent") << "\n"
                                         << expectedExpr << " is " << (expected ? describe(*expected) : "absent");
}

} // namespace tarnwick::linalg::testing

#define EXPECT_OPTIONAL_BITS(expected, actual) \
    EXPECT_PRED_FORMAT2(::tarnwick::linalg::testing::optionalBitsEqual, expected, actual)
