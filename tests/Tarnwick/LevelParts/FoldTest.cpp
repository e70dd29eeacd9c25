#include "Tarnwick/LevelParts/Fold.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "Support/RandomDetails.hpp"

namespace tarnwick::levelparts::detail {
namespace {

using testing::planeBits;
using testing::RandomDetails;

// Placing a side from its template must give the very plane that folding
// its details at that origin gives, for every kind and order of details.
TEST(SideTemplate, PlacesTheSamePlaneAsTheFoldAtEveryOrigin) {
    const std::vector<Material> materials{{"A", 512, 64}, {"B", 3, 0x7fffffff}, {"C", -16, 1}};
    RandomDetails random(12345);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::vector<PlaneDetail> details = random.details().details;
        const auto direction = static_cast<Direction>(trial % 6);
        const SideTemplate side = sideTemplate(materials, direction, details);
        for (int o = 0; o < 3; ++o) {
            const Vec3 origin = o == 0 ? Vec3{-0.0f, 0.0f, -0.0f} : random.vec();
            const vmf::Plane folded = applyDetails({origin, materials}, details, startPlane(origin, direction));
            const vmf::Plane placed = placeSide(side, origin);
            ASSERT_EQ(planeBits(placed), planeBits(folded)) << "trial " << trial;
            ASSERT_EQ(placed.visuals.materialName, folded.visuals.materialName);
        }
    }
}

} // namespace
} // namespace tarnwick::levelparts::detail
