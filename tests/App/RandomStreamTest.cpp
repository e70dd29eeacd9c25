/*
 * Checks the seeded generator and the float stream built on it. seedGenerator clears the seed's
 * sign bit and splits the seed into two states. nextRandom returns an output together with the
 * next state. uniformInRange draws between two bounds given in either order. RandomFloats yields
 * floats from successive draws.
 */
#include "App/RandomStream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::app {
namespace {

constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();

TEST(RandomStream, SeedsClearTheSignBitAndSplitAtTheFirstModulus) {
    struct Case {
        int32_t seed;
        RandomGenerator generator;
    };
    // The rows fit s1 = seed mod 2147483562 + 1 and s2 = seed / 2147483562 + 1, taken after the
    // sign bit is cleared. For example, -1 becomes 2147483647, giving 85 + 1 = 86 and 1 + 1 = 2,
    // the same as maxInt.
    const Case cases[] = {
        {0, {1, 1}},
        {minInt, {1, 1}},
        {-1, {86, 2}},
        {maxInt, {86, 2}},
        {1, {2, 1}},
        {2147483561, {2147483562, 1}},
        {2147483562, {1, 2}},
        {-2, {85, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const RandomGenerator g = seedGenerator(c.seed);
        EXPECT_EQ(g.s1, c.generator.s1);
        EXPECT_EQ(g.s2, c.generator.s2);
    }
}

TEST(RandomStream, GeneratorOutputsFromSeedZero) {
    RandomGenerator g = seedGenerator(0);
    std::vector<int32_t> outputs;
    for (int i = 0; i < 4; ++i) {
        const auto [x, next] = nextRandom(g);
        outputs.push_back(x);
        g = next;
    }
    EXPECT_EQ(outputs, (std::vector<int32_t>{2147482884, 2092764894, 1390461064, 715295839}));
}

TEST(RandomStream, GeneratorStaysInRangeAtItsBounds) {
    // The largest states make the widest intermediate values.
    const RandomGenerator extremes[] = {{2147483562, 2147483398}, {1, 2147483398}, {2147483562, 1}, {53668, 52774}};
    // For a thousand steps from each extreme state, outputs and s1 must stay within 1 to
    // 2147483562, and s2 within 1 to 2147483398. Each ASSERT stops that state's loop at its first
    // miss.
    for (RandomGenerator g : extremes) {
        SCOPED_TRACE(std::to_string(g.s1) + ", " + std::to_string(g.s2));
        for (int i = 0; i < 1000; ++i) {
            const auto [x, next] = nextRandom(g);
            ASSERT_GE(x, 1);
            ASSERT_LE(x, 2147483562);
            ASSERT_GE(next.s1, 1);
            ASSERT_LE(next.s1, 2147483562);
            ASSERT_GE(next.s2, 1);
            ASSERT_LE(next.s2, 2147483398);
            g = next;
        }
    }
}

TEST(RandomStream, WholeRangeDrawsCombineTwoOutputs) {
    RandomGenerator g = seedGenerator(0);
    // A draw over the whole int32 range takes two generator steps. So after two draws, the state
    // must equal four nextRandom steps from g.
    auto [first, afterFirst] = uniformInRange(minInt, maxInt, g);
    auto [second, afterSecond] = uniformInRange(maxInt, minInt, afterFirst);
    EXPECT_EQ(first, 2092830683);
    EXPECT_EQ(second, 1394728708);
    // Two generator steps per draw.
    RandomGenerator stepped = g;
    for (int i = 0; i < 4; ++i) {
        stepped = nextRandom(stepped).second;
    }
    EXPECT_EQ(afterSecond, stepped);
}

TEST(RandomStream, NarrowRangesTakeOneOutput) {
    const RandomGenerator g = seedGenerator(0);
    // (2147482884 - 1) mod 6 = 5, so 10 + 5.
    const auto [die, after] = uniformInRange(10, 15, g);
    EXPECT_EQ(die, 15);
    EXPECT_EQ(after, nextRandom(g).second);
    EXPECT_EQ(uniformInRange(7, 7, g).first, 7);
}

TEST(RandomStream, FloatsAreTheLowBitsOfEachDraw) {
    struct Case {
        int32_t seed;
        std::vector<int32_t> numerators; // of 2^24
    };
    const Case cases[] = {
        // The third draw of seed 0 is negative (-33326269).
        {0, {12455899, 2219780, 228163}},
        {minInt, {12455899, 2219780, 228163}},
        {-1, {12209526, 11419917, 4410485}},
        {maxInt, {12209526, 11419917, 4410485}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Each value must equal its numerator over 2^24 exactly. Seeds that are equal once the
        // sign bit is cleared give identical floats.
        RandomFloats stream(c.seed);
        for (int32_t numerator : c.numerators) {
            const std::optional<float> value = stream.next();
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, static_cast<float>(numerator) / 16777216.0f);
        }
    }
}

TEST(RandomStream, SeedsDifferingInTheSignBitGiveOneStream) {
    // The optionals are compared directly, so the test also fails if only one of the two streams
    // gives no value.
    RandomFloats a(-1);
    RandomFloats b(maxInt);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.next(), b.next());
    }
}

} // namespace
} // namespace tarnwick::app
