/*
 * Checks showVec2 to showVec4. They write components in parentheses, drop a leading zero, print -0
 * as 0, and use exponent form for values such as 0.01 and 1e7. The overloads taking a string
 * append in place.
 */
#include "LinAlg/VecText.hpp"

#include <gtest/gtest.h>

namespace tarnwick::linalg {
namespace {

TEST(VecText, WritesComponentsInMapNumberText) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {showVec2(Vec2{1.5f, 0}), "(1.5, 0)"},
        {showVec2(Vec2{1.5f, -0.0f}), "(1.5, 0)"},
        {showVec2(Vec2{0.5f, -0.25f}), "(.5, -.25)"},
        {showVec3(Vec3{1, 2, 3}), "(1, 2, 3)"},
        {showVec3(Vec3{-16, 1234567, 0.1f}), "(-16, 1234567, .1)"},
        {showVec4(Vec4{0.01f, 0, 0, 1}), "(1.0e-2, 0, 0, 1)"},
        {showVec4(Vec4{1e7f, -0.05f, 256, -1.5f}), "(1.0e7, -5.0e-2, 256, -1.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(VecText, AppendingFormsChainInOnePass) {
    std::string text = "a ";
    showVec2(text, Vec2{1, 2});
    text += "x";
    showVec3(text, Vec3{-1, 0.5f, 3});
    showVec4(text, Vec4{4, 3, 2, 1});
    // Each appended vector follows the text before it directly, with no separator added.
    EXPECT_EQ(text, "a (1, 2)x(-1, .5, 3)(4, 3, 2, 1)");
}

} // namespace
} // namespace tarnwick::linalg
