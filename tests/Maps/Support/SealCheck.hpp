#pragma once

// Whether a map is sealed: a flood fill through a grid of voxels, from the
// player start, over the space that the world solids leave open. A voxel
// counts as closed only when it lies wholly inside one world solid, so any
// gap, however thin, stays open; solids of entities (detail) do not seal.

#include <cstddef>
#include <optional>
#include <vector>

#include "Maps/Support/MapText.hpp"
#include "Maps/Support/SolidCheck.hpp"

namespace tarnwick::maps {

struct SealReport {
    // Whether the start lies in open space at all.
    bool startOpen = false;
    // How many voxels the fill reached.
    size_t reached = 0;
    // The middle of a reached voxel outside the world solids' bounds, if any.
    std::optional<Point> leak;
};

// worldSolids: the shapes of sound solids (checkSolid without faults).
SealReport floodFromStart(const std::vector<SolidShape>& worldSolids, const Point& start, double voxelSize);

} // namespace tarnwick::maps
