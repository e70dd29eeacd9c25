#include "Tarnwick/LevelParts/PackedSide.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "Tarnwick/LevelParts/Fold.hpp"

namespace tarnwick::levelparts::detail {
namespace {

std::vector<uint32_t> bits(const vmf::Plane& p) {
    std::vector<uint32_t> out;
    for (const Vec3* v : {&p.p0, &p.v1, &p.v2, &p.visuals.uaxis.direction, &p.visuals.vaxis.direction}) {
        for (float f : *v) {
            out.push_back(std::bit_cast<uint32_t>(f));
        }
    }
    for (float f : {p.visuals.uaxis.scale, p.visuals.uaxis.shift, p.visuals.vaxis.scale, p.visuals.vaxis.shift}) {
        out.push_back(std::bit_cast<uint32_t>(f));
    }
    return out;
}

// A side packed as a model keeps it must place as the very plane its whole
// template places, for every kind and order of details; only the sides
// with their own plane vectors or axis sums keep anything beside them.
TEST(PackedSide, PlacesTheSamePlaneAsItsTemplate) {
    const std::vector<Material> materials{{"A", 512, 64}, {"B", 3, 0x7fffffff}, {"C", -16, 1}};
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> coordinate(-5000.0f, 5000.0f);
    std::uniform_int_distribution<int> pick(0, 10);
    const auto vec = [&] { return Vec3{coordinate(random), coordinate(random) / 7.0f, coordinate(random) / 3.0f}; };
    Sequence sequence;
    std::vector<SideTemplate> templates;
    int beside = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<PlaneDetail> details;
        int32_t material = -1;
        bool needsMore = false;
        for (int n = pick(random) % 7; n > 0; --n) {
            switch (pick(random)) {
            case 0:
                details.push_back(DP0{vec()});
                break;
            case 1:
                details.push_back(DUV{vec(), vec()});
                needsMore = true;
                break;
            case 2:
                material = pick(random) % 3;
                details.push_back(DMat{{material, nullptr}});
                break;
            case 3:
                details.push_back(DMUV{vec(), vec()});
                break;
            case 4:
                details.push_back(DMScale{{coordinate(random), 0.25f}});
                break;
            case 5:
                details.push_back(DMShift{{coordinate(random), -coordinate(random)}});
                break;
            case 6:
                details.push_back(DMUVRotH{static_cast<float>(pick(random) * 45)});
                break;
            case 7:
                details.push_back(DMUVRotP{coordinate(random)});
                break;
            case 8:
                details.push_back(DMUVRotB{90.0f});
                break;
            case 9:
                details.push_back(DMUAdd{{vec(), nullptr}});
                needsMore = true;
                break;
            default:
                details.push_back(DMVAdd{{Vec3{0.1f, 0.0f, -0.3f}, nullptr}});
                needsMore = true;
                break;
            }
        }
        const auto direction = static_cast<Direction>(trial % 6);
        templates.push_back(sideTemplate(materials, direction, details));
        sequence.sides.push_back(packSide(templates.back(), direction, material, sequence));
        // (A shift program that a later mShift cleared needs nothing beside.)
        if (sequence.sides.back().more != 0) {
            ++beside;
            EXPECT_TRUE(needsMore);
        }
    }
    // Most random sides hold such a detail; none without one keeps anything.
    EXPECT_GT(beside, 0);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        for (int o = 0; o < 3; ++o) {
            const Vec3 origin = o == 0 ? Vec3{-0.0f, 0.0f, -0.0f} : vec();
            const vmf::Plane want = placeSide(templates[i], origin);
            const vmf::Plane placed = placePacked(sequence.sides[i], sequence, materials, origin);
            ASSERT_EQ(bits(placed), bits(want)) << "side " << i;
            ASSERT_EQ(placed.visuals.materialName, want.visuals.materialName);
        }
    }
}

} // namespace
} // namespace tarnwick::levelparts::detail
