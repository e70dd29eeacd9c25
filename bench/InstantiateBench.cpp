// Places a 20-brush corridor-like sequence with conditions a million times,
// as a large maze does, and a sequence of 100,000 brushes once. The reference
// is copying the solids of one instance as often: the least that producing
// them can cost.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.hpp"
#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::levelparts;
using namespace tarnwick::bench;

// Boxes of six sides with materials, offsets and origin-bound shifts, half of
// them behind conditions.
std::string tileModel() {
    // The model declares two materials and one sequence whose five parameters are bound, in the
    // same order, by the prepareSequence call in main.
    std::string model = "material floor = (\"CONCRETE/FLOOR01\", 512, 512)\n"
                        "material wall = (\"BRICK/WALL02\", 256, 128)\n"
                        "sequence tile(centerTiles, wallW, wallE, wallN, wallS) {\n";
    const char* conditions[] = {"centerTiles", "wallW && !wallE", "wallE || wallN", "!wallS"};
    // Each of the 20 boxes is 16 units wide along x and starts where the one before ended: for i =
    // 3 the box runs from x = 48 to its E side at x = 64.
    for (int i = 0; i < 20; ++i) {
        const std::string x = std::to_string(i * 16);
        std::string brush = "brush(B p0(" + x + ", 0, 0) mat(floor) mUAdd(x) mVAdd(z)\n"
                            " T p0(" + x + ", 16, 0) mat(floor) mUAdd(x) mVAdd(z)\n"
                            " W p0(" + x + ", 0, 0) mat(wall) mUVRotB(90) mUAdd(z)\n"
                            " E p0(" + std::to_string(i * 16 + 16) + ", 0, 0) mat(wall) mUAdd(-z)\n"
                            " N p0(" + x + ", 0, 0) mat(wall) mScale(.5, .5) mUAdd(x)\n"
                            " S p0(" + x + ", 0, 256) mat(wall) mShift(8, 8))\n";
        // Even boxes are always placed; odd ones get a condition chosen by (i / 2) % 4, so i = 1
        // and i = 9 take the first condition and i = 7 the fourth, and ten of the twenty boxes
        // depend on the flags.
        model += i % 2 == 0 ? brush : "if (" + std::string(conditions[(i / 2) % 4]) + ") " + brush;
    }
    return model + "}\n";
}

// Every brush line is the same text, so the model grows by the same number of bytes for each
// brush.
std::string bigModel(int brushes) {
    std::string model = "material m = (\"DEV/DEV_MEASUREGENERIC01\", 64, 64)\nsequence big(a) {\n";
    for (int i = 0; i < brushes; ++i) {
        model += "brush(B mat(m) T p0(0, 16, 0) mat(m) W E N S mUAdd(x))\n";
    }
    return model + "}\n";
}

} // namespace

int main() {
    const Collection tiles = readLevelParts(fromUtf8(tileModel()));
    const PreparedSequence tile =
        prepareSequence(tiles, U"tile", {U"centerTiles", U"wallW", U"wallE", U"wallN", U"wallS"});
    constexpr int pieces = 1000000;

    std::size_t solids = 0;
    auto start = Clock::now();
    for (int i = 0; i < pieces; ++i) {
        // Pieces fill a 1000 x 1000 grid at 256-unit spacing: i = 1234 lands at x = 234 * 256 =
        // 59904 and z = 1 * 256 = 256.
        const float x = static_cast<float>((i % 1000) * 256);
        const float z = static_cast<float>((i / 1000) * 256);
        // The low five bits of i set the five flags, cycling through all 32 combinations every 32
        // pieces; i = 5 sets only the first and third.
        const std::vector<bool> flags{(i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0, (i & 16) != 0};
        // Summing the brush counts, and printing the total, keeps each instantiation's result in
        // use.
        solids += instantiateSequence(tile, flags, {x, 0, z}).brushes.size();
    }
    const double instantiating = secondsSince(start);

    // Under these flags each of the four condition expressions in tileModel is true.
    const std::vector<vmf::Brush> one = instantiateSequence(tile, {true, true, false, true, false}, {0, 0, 0}).brushes;
    std::size_t copied = 0;
    start = Clock::now();
    for (int i = 0; i < pieces; ++i) {
        std::vector<vmf::Brush> copy = one;
        copied += copy.size();
    }
    const double copying = secondsSince(start);

    std::printf("instantiate a 20-brush sequence with conditions, %d times\n", pieces);
    std::printf("  %.0f pieces/s (%.2f s, %zu solids)\n", pieces / instantiating, instantiating, solids);
    std::printf("  reference, copying one instance's %zu solids as often: %.0f copies/s (%.2f s, %zu solids), "
                "ratio %.2f\n",
                one.size(), pieces / copying, copying, copied, instantiating / copying);

    constexpr int brushes = 100000;
    const std::string text = bigModel(brushes);
    start = Clock::now();
    const Collection big = readLevelParts(fromUtf8(text));
    const double loading = secondsSince(start);
    start = Clock::now();
    // The timed span covers preparing the sequence as well as placing it.
    const Solids placed = instantiateSequence(prepareSequence(big, U"big", {}), {}, {0, 0, 0});
    const double placing = secondsSince(start);
    std::printf("a sequence of %d brushes (%zu bytes of model): loaded in %.2f s, instantiated in %.3f s "
                "(%zu solids)\n",
                brushes, text.size(), loading, placing, placed.brushes.size());
    return 0;
}
