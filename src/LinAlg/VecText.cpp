/*
 * Writes float vectors of 2, 3 or 4 components as "(a, b, c)", each component through
 * common::showNumber. One template appends to a caller's string, and the returning forms build a
 * fresh string through it, so both forms give identical text.
 */
#include "LinAlg/VecText.hpp"

#include "Common/NumberText.hpp"

namespace tarnwick::linalg {

namespace {

template <std::size_t N>
void appendVec(std::string& out, const Vec<float, N>& v) {
    out += '(';
    for (std::size_t i = 0; i < N; ++i) {
        // The separator goes before every component but the first, so no trailing ", " precedes
        // the closing parenthesis.
        if (i > 0) {
            out += ", ";
        }
        common::showNumber(out, v[i]);
    }
    out += ')';
}

template <std::size_t N>
std::string vecText(const Vec<float, N>& v) {
    std::string text;
    appendVec(text, v);
    return text;
}

} // namespace

std::string showVec2(const Vec2& v) {
    return vecText(v);
}

std::string showVec3(const Vec3& v) {
    return vecText(v);
}

std::string showVec4(const Vec4& v) {
    return vecText(v);
}

void showVec2(std::string& out, const Vec2& v) {
    appendVec(out, v);
}

void showVec3(std::string& out, const Vec3& v) {
    appendVec(out, v);
}

void showVec4(std::string& out, const Vec4& v) {
    appendVec(out, v);
}

} // namespace tarnwick::linalg
