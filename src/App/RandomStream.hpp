#pragma once

// The run's randomness: L'Ecuyer's combined multiplicative congruential
// generator, the draw of a whole 32-bit integer from it, and the stream of
// floats in [0, 1) that every maze level takes from its first element.

#include <cstdint>
#include <optional>
#include <utility>

#include "Levels/FloatStream.hpp"

namespace tarnwick::app {

// s1 stays in 1 .. 2147483562, s2 in 1 .. 2147483398.
struct RandomGenerator {
    int32_t s1;
    int32_t s2;

    friend bool operator==(const RandomGenerator&, const RandomGenerator&) = default;
};

RandomGenerator seedGenerator(int32_t seed);

// An integer in 1 .. 2147483562 and the generator after it.
std::pair<int32_t, RandomGenerator> nextRandom(RandomGenerator generator);

// An integer in the closed range between the bounds (either order).
std::pair<int32_t, RandomGenerator> uniformInRange(int32_t low, int32_t high, RandomGenerator generator);

// A seed from the clock, for runs that do not fix one.
int32_t clockSeed();

// Element i is the low 24 bits of the i-th draw over the whole 32-bit range,
// divided by 2^24. The stream never ends.
class RandomFloats final : public levels::FloatStream {
public:
    explicit RandomFloats(int32_t seed) : generator_(seedGenerator(seed)) {}
    std::optional<float> next() override;

private:
    RandomGenerator generator_;
};

} // namespace tarnwick::app
