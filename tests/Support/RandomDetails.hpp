#pragma once

// Random plane details of every kind, and a plane as its bits, for checking
// that two ways of placing a side give the very same plane.

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "Tarnwick/LevelParts/Model.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::testing {

inline std::vector<uint32_t> planeBits(const vmf::Plane& p) {
    std::vector<uint32_t> out;
    for (const linalg::Vec3* v : {&p.p0, &p.v1, &p.v2, &p.visuals.uaxis.direction, &p.visuals.vaxis.direction}) {
        for (float f : *v) {
            out.push_back(std::bit_cast<uint32_t>(f));
        }
    }
    for (float f : {p.visuals.uaxis.scale, p.visuals.uaxis.shift, p.visuals.vaxis.scale, p.visuals.vaxis.shift}) {
        out.push_back(std::bit_cast<uint32_t>(f));
    }
    return out;
}

// Draws coordinates, vectors and detail lists of up to six details over a
// list of three materials.
class RandomDetails {
public:
    explicit RandomDetails(unsigned seed) : random_(seed) {}

    float coordinate() { return coordinate_(random_); }
    linalg::Vec3 vec() { return {coordinate(), coordinate() / 7.0f, coordinate() / 3.0f}; }

    struct Drawn {
        std::vector<levelparts::detail::PlaneDetail> details;
        int32_t material = -1;  // the last material set, -1 for none
        bool needsMore = false; // a plane vector or an axis sum is among them
    };

    Drawn details() {
        using namespace levelparts::detail;
        Drawn drawn;
        for (int n = pick_(random_) % 7; n > 0; --n) {
            switch (pick_(random_)) {
            case 0:
                drawn.details.push_back(DP0{vec()});
                break;
            case 1:
                drawn.details.push_back(DUV{vec(), vec()});
                drawn.needsMore = true;
                break;
            case 2:
                drawn.material = pick_(random_) % 3;
                drawn.details.push_back(DMat{{drawn.material, nullptr}});
                break;
            case 3:
                drawn.details.push_back(DMUV{vec(), vec()});
                break;
            case 4:
                drawn.details.push_back(DMScale{{coordinate(), 0.25f}});
                break;
            case 5:
                drawn.details.push_back(DMShift{{coordinate(), -coordinate()}});
                break;
            case 6:
                drawn.details.push_back(DMUVRotH{static_cast<float>(pick_(random_) * 45)});
                break;
            case 7:
                drawn.details.push_back(DMUVRotP{coordinate()});
                break;
            case 8:
                drawn.details.push_back(DMUVRotB{90.0f});
                break;
            case 9:
                drawn.details.push_back(DMUAdd{{vec(), nullptr}});
                drawn.needsMore = true;
                break;
            default:
                drawn.details.push_back(DMVAdd{{linalg::Vec3{0.1f, 0.0f, -0.3f}, nullptr}});
                drawn.needsMore = true;
                break;
            }
        }
        return drawn;
    }

private:
    std::mt19937 random_;
    std::uniform_real_distribution<float> coordinate_{-5000.0f, 5000.0f};
    std::uniform_int_distribution<int> pick_{0, 10};
};

} // namespace tarnwick::testing
