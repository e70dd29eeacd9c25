/*
 * A two-component multiplicative congruential generator using Schrage's method. On top of it sit a
 * draw over any 32-bit range, built from one or two of its outputs, a clock seed, and a float
 * stream that consumes two outputs per element.
 */
#include "App/RandomStream.hpp"

#include <chrono>
#include <ctime>
#include <limits>

namespace tarnwick::app {

namespace {

constexpr int32_t outputRange = 2147483562; // outputs are 1 .. outputRange

} // namespace

RandomGenerator seedGenerator(int32_t seed) {
    // The sign bit is dropped, then the value is split: seed -1 gives s = 2147483647, q = 1 and r
    // = 85, so the state is {86, 2}; for any seed s2 starts at 1 or 2.
    const int32_t s = seed & 0x7FFFFFFF;
    const int32_t q = s / outputRange;
    const int32_t r = s % outputRange;
    return {r + 1, q % 2147483398 + 1};
}

std::pair<int32_t, RandomGenerator> nextRandom(RandomGenerator generator) {
    // Schrage's method: no product leaves 32 bits.
    const int32_t k = generator.s1 / 53668;
    // Here 2147483563 = 40014 * 53668 + 12211, so both terms fit in 32 bits and one addition fixes
    // a negative result; the second component does the same with 2147483399 = 40692 * 52774 +
    // 3791.
    int32_t s1 = 40014 * (generator.s1 - k * 53668) - k * 12211;
    if (s1 < 0) {
        s1 += 2147483563;
    }
    const int32_t k2 = generator.s2 / 52774;
    int32_t s2 = 40692 * (generator.s2 - k2 * 52774) - k2 * 3791;
    if (s2 < 0) {
        s2 += 2147483399;
    }
    int32_t z = s1 - s2;
    if (z < 1) {
        z += outputRange;
    }
    return {z, {s1, s2}};
}

std::pair<int32_t, RandomGenerator> uniformInRange(int32_t low, int32_t high, RandomGenerator generator) {
    if (low > high) {
        std::swap(low, high);
    }
    // For 32-bit bounds k is at most 2^32, so k * 1000 < base^2 and at most
    // two outputs are combined: v stays below 2^63.
    const uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    const uint64_t target = k * 1000;
    uint64_t magnitude = 1;
    uint64_t v = 0;
    while (magnitude < target) {
        const auto [x, next] = nextRandom(generator);
        generator = next;
        // Outputs are shifted to 0 .. outputRange - 1 and read as digits in base outputRange.
        v = v * outputRange + static_cast<uint64_t>(x - 1);
        magnitude *= outputRange;
    }
    // For the range 0 .. 9, k is 10 and one output suffices; the remainder mod k is then added to
    // low.
    return {static_cast<int32_t>(static_cast<int64_t>(low) + static_cast<int64_t>(v % k)), generator};
}

int32_t clockSeed() {
    // Any clock-derived value serves: the printed seed is what reproduces a run.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto nanoseconds = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
    const auto processorTime = static_cast<uint64_t>(std::clock());
    const uint64_t mixed = nanoseconds ^ (nanoseconds >> 32) ^ (processorTime * 0x9E3779B97F4A7C15ULL);
    const RandomGenerator clockGenerator = seedGenerator(static_cast<int32_t>(static_cast<uint32_t>(mixed)));
    return uniformInRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), clockGenerator)
        .first;
}

std::optional<float> RandomFloats::next() {
    const auto [n, nextGenerator] =
        uniformInRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), generator_);
    generator_ = nextGenerator;
    return static_cast<float>(n & 0xFFFFFF) / 16777216.0f;
}

} // namespace tarnwick::app
