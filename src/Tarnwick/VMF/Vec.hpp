/*
 * Plain float vectors of three and four named components, without operations.
 */
#pragma once

namespace tarnwick::vmf {

struct Vec3 {
    float x, y, z;
};

struct Vec4 {
    float x, y, z, w;
};

} // namespace tarnwick::vmf
