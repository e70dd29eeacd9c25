#pragma once

// A vector as one line of text, "(x, y, z)", each component in the map's
// number text. The appending forms build a longer text in one pass.
// Not called by the run (this whole header): LinAlg operations, exercised by tests/LinAlg/VecTextTest.cpp.

#include <string>

#include "LinAlg/Shapes.hpp"

namespace tarnwick::linalg {

std::string showVec2(const Vec2& v);
std::string showVec3(const Vec3& v);
std::string showVec4(const Vec4& v);

void showVec2(std::string& out, const Vec2& v);
void showVec3(std::string& out, const Vec3& v);
void showVec4(std::string& out, const Vec4& v);

} // namespace tarnwick::linalg
