/*
 * Decides whether the open space around a start point reaches beyond the world solids. It lays a
 * voxel grid over their joint bounding box plus a margin, and marks a voxel closed when all eight
 * of its corners lie inside one convex world solid. It then runs a depth-first fill through the
 * face neighbours of open voxels, starting from the start's voxel. The fill stops at the first
 * voxel that is not wholly within the bounds, and the report records it as the leak.
 */
#include "Maps/Support/SealCheck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarnwick::maps {

namespace {

// A corner may lie up to this far outside a plane and still count as inside, so voxels flush with
// a solid's face are closed.
constexpr double slack = 1e-3;

// Starts inverted, with max for lo and lowest for hi, so the first take() sets both to that point.
struct Bounds {
    Point lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
             std::numeric_limits<double>::max()};
    Point hi{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
             std::numeric_limits<double>::lowest()};

    void take(const Point& p) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
};

Bounds boundsOf(const SolidShape& shape) {
    Bounds b;
    for (const auto& face : shape.faces) {
        for (const Point& p : face) {
            b.take(p);
        }
    }
    return b;
}

// The shape is an intersection of halfspaces and therefore convex, so the whole voxel is inside
// once all eight corners hold for every plane. Corner bits 1, 2 and 4 add the size on x, y and z.
bool containsBox(const SolidShape& shape, const Point& lo, double size) {
    for (int corner = 0; corner < 8; ++corner) {
        const Point p{lo[0] + ((corner & 1) ? size : 0), lo[1] + ((corner & 2) ? size : 0),
                      lo[2] + ((corner & 4) ? size : 0)};
        for (const Halfspace& h : shape.planes) {
            if (!h.holds(p, slack)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

SealReport floodFromStart(const std::vector<SolidShape>& worldSolids, const Point& start, double voxelSize) {
    SealReport report;
    Bounds all;
    std::vector<Bounds> each;
    for (const SolidShape& shape : worldSolids) {
        each.push_back(boundsOf(shape));
        all.take(each.back().lo);
        all.take(each.back().hi);
    }
    // With no solids there is no extent to leave, so the start itself is reported as the leak.
    if (worldSolids.empty()) {
        report.leak = start;
        return report;
    }
    // Two voxels of margin all round: reaching the margin means leaving the
    // space that the world solids span.
    std::array<long, 3> count{};
    Point origin{};
    for (int a = 0; a < 3; ++a) {
        // For example, bounds from -16 to 272 with 16-unit voxels give origin (floor(-1) - 2) * 16
        // = -48 and count ceil(320 / 16) + 2 = 22, so the grid ends at 304, two voxels past 272.
        origin[a] = (std::floor(all.lo[a] / voxelSize) - 2) * voxelSize;
        count[a] = static_cast<long>(std::ceil((all.hi[a] - origin[a]) / voxelSize)) + 2;
    }
    const auto index = [&](long i, long j, long k) {
        // Flat index, with x varying fastest, then y, then z.
        return static_cast<size_t>((k * count[1] + j) * count[0] + i);
    };
    std::vector<bool> closed(static_cast<size_t>(count[0] * count[1] * count[2]), false);
    // Each solid is tested only on the voxels of its own bounding box, rounded outward to whole
    // voxels. A voxel that straddles two touching solids stays open, because it must lie wholly in
    // one of them.
    for (size_t s = 0; s < worldSolids.size(); ++s) {
        std::array<long, 3> from{};
        std::array<long, 3> to{};
        for (int a = 0; a < 3; ++a) {
            from[a] = static_cast<long>(std::floor((each[s].lo[a] - origin[a]) / voxelSize));
            to[a] = static_cast<long>(std::ceil((each[s].hi[a] - origin[a]) / voxelSize));
        }
        for (long k = from[2]; k < to[2]; ++k) {
            for (long j = from[1]; j < to[1]; ++j) {
                for (long i = from[0]; i < to[0]; ++i) {
                    const Point lo{origin[0] + static_cast<double>(i) * voxelSize,
                                   origin[1] + static_cast<double>(j) * voxelSize,
                                   origin[2] + static_cast<double>(k) * voxelSize};
                    if (!closed[index(i, j, k)] && containsBox(worldSolids[s], lo, voxelSize)) {
                        closed[index(i, j, k)] = true;
                    }
                }
            }
        }
    }

    std::array<long, 3> first{};
    for (int a = 0; a < 3; ++a) {
        // A start outside the grid counts as a leak at once, and startOpen stays false.
        first[a] = static_cast<long>(std::floor((start[a] - origin[a]) / voxelSize));
        if (first[a] < 0 || first[a] >= count[a]) {
            report.leak = start;
            return report;
        }
    }
    // A start voxel inside a solid returns with startOpen false, reached 0 and no leak.
    if (closed[index(first[0], first[1], first[2])]) {
        return report;
    }
    report.startOpen = true;
    std::vector<bool> seen(closed.size(), false);
    std::vector<std::array<long, 3>> todo{first};
    // Voxels are marked when pushed, not when popped, so none enters the stack twice and reached
    // counts each voxel once.
    seen[index(first[0], first[1], first[2])] = true;
    while (!todo.empty()) {
        const std::array<long, 3> v = todo.back();
        todo.pop_back();
        ++report.reached;
        Point middle{};
        bool outside = false;
        for (int a = 0; a < 3; ++a) {
            const double lo = origin[a] + static_cast<double>(v[a]) * voxelSize;
            middle[a] = lo + voxelSize / 2;
            // A voxel that pokes out of the joint bounds, beyond the slack, lies where no world
            // solid reaches, so the fill has left the map.
            outside = outside || lo < all.lo[a] - slack || lo + voxelSize > all.hi[a] + slack;
        }
        if (outside) {
            report.leak = middle;
            return report;
        }
        for (int a = 0; a < 3; ++a) {
            for (long step : {-1L, 1L}) {
                std::array<long, 3> next = v;
                next[a] += step;
                if (next[a] < 0 || next[a] >= count[a]) {
                    continue;
                }
                const size_t at = index(next[0], next[1], next[2]);
                if (!closed[at] && !seen[at]) {
                    seen[at] = true;
                    todo.push_back(next);
                }
            }
        }
    }
    // The fill ran out of open voxels without leaving the bounds, so leak stays empty.
    return report;
}

} // namespace tarnwick::maps
