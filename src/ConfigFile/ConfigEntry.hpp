#pragma once

// The configuration map: every definition of a configuration file under its
// full dotted key, newest first.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <variant>

#include "LinAlg/Shapes.hpp"

namespace tarnwick::configfile {

using linalg::Vec3;
using linalg::Vec4;

struct CEBool {
    bool value;
};
struct CEInt {
    int32_t value;
};
struct CELong {
    int64_t value;
};
struct CEFloat {
    float value;
};
struct CEDouble {
    double value;
};
struct CEString {
    std::u32string value;
};
struct CEVec3 {
    Vec3 value;
};
struct CERGB {
    Vec3 value;
};
struct CERGBA {
    Vec3 colour;
    float alpha;
};

// One typed value. The alternatives' order is the entries' declaration order;
// no alternative is ever read as another.
using ConfigEntry = std::variant<CEBool, CEInt, CELong, CEFloat, CEDouble, CEString, CEVec3, CERGB, CERGBA>;

// Newest first: the last definition in the file is the front. A deque keeps
// prepending cheap however often a key is redefined.
using ConfigEntries = std::deque<ConfigEntry>;

// Keys match as whole texts, case-sensitive. Every stored sequence holds at
// least one entry.
using ConfigMap = std::unordered_map<std::u32string, ConfigEntries>;

} // namespace tarnwick::configfile
