/*
 * Checks that a solid's sides describe a closed convex shape, and builds that shape. Each side's
 * three points give a unit normal and a distance, forming a halfspace that keeps the points with
 * dot(normal, p) <= distance. Each side's texture axes are checked against that normal. Every
 * plane is then turned into a huge square and clipped by all the other halfspaces, which leaves
 * the face the solid really has. Empty, open, out-of-range or flat results are reported as faults,
 * and the planes and faces go into the report for the seal check.
 */
#include "Maps/Support/SolidCheck.hpp"

#include <cmath>
#include <cstddef>

namespace tarnwick::maps {

namespace {

// Far beyond any map coordinate: a face that keeps a corner out here has no
// side closing it off.
constexpr double farAway = 1 << 20;
// Map numbers are written with at most 32-bit float precision.
constexpr double slack = 1e-3;

Point sub(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point add(const Point& a, const Point& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point scale(const Point& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}

double dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Point& a) {
    return std::sqrt(dot(a, a));
}

std::string sideName(size_t i) {
    return "side " + std::to_string(i + 1);
}

// A huge square on the plane, to be cut down by the other planes.
std::vector<Point> baseFace(const Halfspace& h) {
    const Point& n = h.normal;
    // The helper axis is x when the normal is mostly vertical and z otherwise, so it is never
    // close to the normal and keeps a usable length after the projection below.
    Point up = std::fabs(n[2]) > 0.7 ? Point{1, 0, 0} : Point{0, 0, 1};
    up = sub(up, scale(n, dot(up, n)));
    up = scale(up, 1 / length(up));
    const Point right = cross(up, n);
    // The point n * distance is the point of the plane nearest the origin; the square is centred
    // there, with half-side farAway.
    const Point centre = scale(n, h.distance);
    const Point u = scale(up, farAway);
    const Point r = scale(right, farAway);
    // The corners are listed in order around the square, because clip() treats consecutive corners
    // as edges.
    return {add(sub(centre, r), u), add(add(centre, r), u), sub(add(centre, r), u), sub(sub(centre, r), u)};
}

// The part of the polygon behind the plane.
std::vector<Point> clip(const std::vector<Point>& polygon, const Halfspace& h) {
    std::vector<Point> out;
    const size_t n = polygon.size();
    // Clips the polygon against one halfspace. A vertex on or behind the plane (da <= 0) is kept,
    // and an edge that crosses the plane strictly is cut at da / (da - db) of the way from a to b.
    // For example, da = 2 and db = -6 cut it a quarter of the way along.
    for (size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % n];
        const double da = dot(h.normal, a) - h.distance;
        const double db = dot(h.normal, b) - h.distance;
        if (da <= 0) {
            out.push_back(a);
        }
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            out.push_back(add(a, scale(sub(b, a), da / (da - db))));
        }
    }
    return out;
}

double area(const std::vector<Point>& polygon) {
    Point sum{0, 0, 0};
    // Sums the cross products of a triangle fan from the first corner; half the length of the sum
    // is the area of a flat polygon, and fewer than three corners give 0.
    for (size_t i = 0; i + 2 < polygon.size(); ++i) {
        sum = add(sum, cross(sub(polygon[i + 1], polygon[0]), sub(polygon[i + 2], polygon[0])));
    }
    return length(sum) / 2;
}

void checkTexture(const SideText& side, const Point& normal, size_t i, std::vector<std::string>& faults) {
    const Point& u = side.uaxis.direction;
    const Point& v = side.vaxis.direction;
    // A zero length or scale would make the tests below meaningless, so the check returns after
    // this one fault.
    if (length(u) == 0 || length(v) == 0 || side.uaxis.scale == 0 || side.vaxis.scale == 0) {
        faults.push_back(sideName(i) + ": a texture axis has no direction or no scale");
        return;
    }
    const Point t = cross(u, v);
    // The tolerance is relative to the axis lengths. For example, (1,0,0) and (-2,0,0) have a zero
    // cross product and count as parallel.
    if (length(t) <= 1e-6 * length(u) * length(v)) {
        faults.push_back(sideName(i) + ": its texture axes are parallel");
        return;
    }
    // The texture plane's normal t must lean out of the side; when t is almost perpendicular to
    // the side's normal, the axes lie edge-on to the side.
    if (std::fabs(dot(t, normal)) <= 1e-3 * length(t)) {
        faults.push_back(sideName(i) + ": its texture axes do not project onto it (their plane stands at a right angle "
                                       "to the side)");
    }
}

} // namespace

// A positive allowance admits points slightly outside the plane, and a negative one demands points
// at least that far inside.
bool Halfspace::holds(const Point& p, double allowance) const {
    return dot(normal, p) - distance <= allowance;
}

SolidReport checkSolid(const SolidText& solid) {
    SolidReport report;
    std::vector<std::string>& faults = report.faults;
    // Too few sides is recorded, but checking goes on, so the open fault is reported as well.
    if (solid.sides.size() < 4) {
        faults.push_back("it has " + std::to_string(solid.sides.size()) + " sides; a closed solid needs at least 4");
    }
    for (size_t i = 0; i < solid.sides.size(); ++i) {
        const auto& [p1, p2, p3] = solid.sides[i].points;
        // The order (p3 - p1) x (p2 - p1) fixes which way the normal faces, so swapping two points
        // turns the side inside out.
        const Point n = cross(sub(p3, p1), sub(p2, p1));
        // Collinear points give no plane, so checking stops at once; planes then holds only the
        // sides before this one.
        if (length(n) <= 1e-9 * length(sub(p3, p1)) * length(sub(p2, p1)) || length(n) == 0) {
            faults.push_back(sideName(i) + ": its three points lie on one line");
            return report;
        }
        const Point unit = scale(n, 1 / length(n));
        // distance is the plane's offset along the unit normal, measured at p1.
        report.shape.planes.push_back({unit, dot(unit, p1)});
        checkTexture(solid.sides[i], unit, i, faults);
    }
    const std::vector<Halfspace>& planes = report.shape.planes;
    for (size_t i = 0; i < planes.size(); ++i) {
        for (size_t j = i + 1; j < planes.size(); ++j) {
            // Two sides match only with the same direction, within 1e-9, and the same offset,
            // within slack; opposite normals never match here.
            if (dot(planes[i].normal, planes[j].normal) > 1 - 1e-9 &&
                std::fabs(planes[i].distance - planes[j].distance) < slack) {
                faults.push_back(sideName(i) + " and " + sideName(j) + " lie in one plane");
            }
        }
    }
    // Only faults added by the face pass below stop the volume test; faults recorded earlier do
    // not.
    const size_t faultsBeforeShape = faults.size();
    Point sum{0, 0, 0};
    size_t corners = 0;
    bool open = false;
    bool outside = false;
    for (size_t i = 0; i < planes.size(); ++i) {
        std::vector<Point> face = baseFace(planes[i]);
        // Clipping stops as soon as nothing of the face is left.
        for (size_t j = 0; j < planes.size() && !face.empty(); ++j) {
            if (j != i) {
                face = clip(face, planes[j]);
            }
        }
        // A sliver whose area is under slack counts as nothing; the walls of a zero-height solid
        // end this way.
        if (face.size() < 3 || area(face) < slack) {
            faults.push_back(sideName(i) + ": the other sides leave nothing of it, so it bounds no solid (it faces "
                                           "inward, or it is not needed)");
        }
        for (const Point& p : face) {
            for (double c : p) {
                // A corner still beyond farAway / 2 means the face reaches out towards its base
                // square, so some direction has no side closing it.
                open = open || std::fabs(c) > farAway / 2;
                outside = outside || std::fabs(c) > mapLimit + slack;
            }
            sum = add(sum, p);
            ++corners;
        }
        report.shape.faces.push_back(std::move(face));
    }
    // Only one of these two faults is reported, and open comes first.
    if (open) {
        faults.push_back("it is open: its sides do not close it off in every direction");
    } else if (outside) {
        faults.push_back("a corner lies outside the map's range of +-16384");
    }
    // With shape faults, or no corners at all, the centre below would have no meaning.
    if (faults.size() != faultsBeforeShape || corners == 0) {
        return report;
    }
    // The mean of all face corners, with a shared corner counted once for each face that has it.
    const Point centre = scale(sum, 1.0 / static_cast<double>(corners));
    for (size_t i = 0; i < planes.size(); ++i) {
        // With -slack the centre must lie at least slack behind each plane, so a centre lying on a
        // plane means the solid is flat.
        if (planes[i].holds(centre, -slack) == false) {
            faults.push_back("it has no volume: its middle lies on " + sideName(i));
            break;
        }
    }
    return report;
}

} // namespace tarnwick::maps
