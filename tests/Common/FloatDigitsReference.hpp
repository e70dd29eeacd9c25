#pragma once

#include "Common/NumberText.hpp"

namespace tarnwick::common::detail {

// The shortest digits of floatDigits, computed step by step in wide exact
// integers: slow, kept as the plain statement that the fast generator is
// checked against.
FloatDigits floatDigitsReference(float x);

} // namespace tarnwick::common::detail
