#pragma once

// Whether a solid read back from a map is one the map compilers accept: its
// side planes, intersected, bound a closed convex solid with every normal
// facing out, no two planes alike, every corner inside the map's range and
// every side's texture axes projecting onto it.
//
// A side's plane runs through its three points; its outward normal is
// (p3 - p1) x (p2 - p1), the direction from which the points turn clockwise.

#include <string>
#include <vector>

#include "Maps/Support/MapText.hpp"

namespace tarnwick::maps {

// Map coordinates lie in [-mapLimit, mapLimit] on every axis.
inline constexpr double mapLimit = 16384;

struct Halfspace {
    Point normal; // unit length
    double distance;

    bool holds(const Point& p, double slack) const;
};

struct SolidShape {
    std::vector<Halfspace> planes;
    // One polygon per plane, in plane order: the part of the plane that
    // bounds the solid.
    std::vector<std::vector<Point>> faces;
};

// The solid's shape, and what is wrong with it: one line per fault, none for
// a sound solid. The shape is meaningful only when there are no faults.
struct SolidReport {
    SolidShape shape;
    std::vector<std::string> faults;
};

SolidReport checkSolid(const SolidText& solid);

} // namespace tarnwick::maps
