#pragma once

// Map text made by hand for the map checks' own tests, in the form the level
// editor writes: CR LF line ends, one side per plane.

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::maps {

// The message of the std::runtime_error that `run` throws, or "(no error)".
inline std::string fatalOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

inline std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

inline std::string pointText(const std::array<double, 3>& p) {
    std::string text = "(";
    text += num(p[0]);
    text += ' ';
    text += num(p[1]);
    text += ' ';
    text += num(p[2]);
    text += ')';
    return text;
}

// One side block. The axes default to ones that lie in the side's plane for
// the boxes below.
inline std::string sideText(const std::array<double, 3>& a, const std::array<double, 3>& b,
                            const std::array<double, 3>& c, const std::string& uaxis = "",
                            const std::string& vaxis = "") {
    return "\r\nside{\r\n\"plane\" \"" + pointText(a) + " " + pointText(b) + " " + pointText(c) +
           "\"\r\n\"material\" \"DEV/DEV_MEASUREGENERIC01B\"\r\n\"uaxis\" \"" + uaxis + "\"\r\n\"vaxis\" \"" + vaxis +
           "\"\r\n\"lightmapscale\" \"16\"}";
}

struct BoxSide {
    std::array<std::array<double, 3>, 3> points;
    std::string uaxis;
    std::string vaxis;
};

// The six sides of the box [lo, hi], in the order and point order in which
// the level editor writes a box: top, bottom, -x, +x, +y, -y.
inline std::vector<BoxSide> boxSides(const std::array<double, 3>& lo, const std::array<double, 3>& hi) {
    const double x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    return {
        {{{{x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}}, "[1 0 0 0] .25", "[0 -1 0 0] .25"},
        {{{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}}}, "[1 0 0 0] .25", "[0 -1 0 0] .25"},
        {{{{x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}}}, "[0 1 0 0] .25", "[0 0 -1 0] .25"},
        {{{{x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}}}, "[0 1 0 0] .25", "[0 0 -1 0] .25"},
        {{{{x1, y1, z1}, {x0, y1, z1}, {x0, y1, z0}}}, "[1 0 0 0] .25", "[0 0 -1 0] .25"},
        {{{{x1, y0, z0}, {x0, y0, z0}, {x0, y0, z1}}}, "[1 0 0 0] .25", "[0 0 -1 0] .25"},
    };
}

inline std::string solidText(const std::vector<BoxSide>& sides) {
    std::string text = "\r\nsolid{";
    for (const BoxSide& s : sides) {
        text += sideText(s.points[0], s.points[1], s.points[2], s.uaxis, s.vaxis);
    }
    return text + "}";
}

inline std::string boxText(const std::array<double, 3>& lo, const std::array<double, 3>& hi) {
    return solidText(boxSides(lo, hi));
}

// A whole map: the world's solids, then entities given as their full text.
inline std::string mapText(const std::string& worldSolids, const std::string& entities = "") {
    return "viewsettings{\r\n\"nGridSpacing\" \"16\"}\r\nworld{\r\n\"classname\" \"worldspawn\"" + worldSolids + "}" +
           entities + "\r\n";
}

} // namespace tarnwick::maps
