#include "Tarnwick/LevelParts/PackedSide.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "Support/RandomDetails.hpp"
#include "Tarnwick/LevelParts/Fold.hpp"

namespace tarnwick::levelparts::detail {
namespace {

using testing::planeBits;
using testing::RandomDetails;

// A side packed as a model keeps it must place as the very plane its whole
// template places, for every kind and order of details; only the sides
// with their own plane vectors or axis sums keep anything beside them.
TEST(PackedSide, PlacesTheSamePlaneAsItsTemplate) {
    const std::vector<Material> materials{{"A", 512, 64}, {"B", 3, 0x7fffffff}, {"C", -16, 1}};
    RandomDetails random(2024);
    Sequence sequence;
    std::vector<SideTemplate> templates;
    int beside = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const RandomDetails::Drawn drawn = random.details();
        const auto direction = static_cast<Direction>(trial % 6);
        templates.push_back(sideTemplate(materials, direction, drawn.details));
        sequence.sides.push_back(packSide(templates.back(), direction, drawn.material, sequence));
        // (A shift program that a later mShift cleared needs nothing beside.)
        if (sequence.sides.back().more != 0) {
            ++beside;
            EXPECT_TRUE(drawn.needsMore);
        }
    }
    // Most random sides hold such a detail; none without one keeps anything.
    EXPECT_GT(beside, 0);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        for (int o = 0; o < 3; ++o) {
            const Vec3 origin = o == 0 ? Vec3{-0.0f, 0.0f, -0.0f} : random.vec();
            const vmf::Plane want = placeSide(templates[i], origin);
            const vmf::Plane placed = placePacked(sequence.sides[i], sequence, materials, origin);
            ASSERT_EQ(planeBits(placed), planeBits(want)) << "side " << i;
            ASSERT_EQ(placed.visuals.materialName, want.visuals.materialName);
        }
    }
}

} // namespace
} // namespace tarnwick::levelparts::detail
