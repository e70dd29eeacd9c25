#include "Tarnwick/LevelParts/Generators.hpp"

#include <gtest/gtest.h>

#include <ranges>
#include <string>
#include <vector>

namespace tarnwick::levelparts {
namespace {

TEST(RunGenerators, ThreadsTheStateThroughTheActionsInOrder) {
    const auto [state, results] = runGenerators(std::vector<GeneratorAction<int>>{}, GeneratorState{4, 5});
    EXPECT_EQ(state, (GeneratorState{4, 5}));
    EXPECT_TRUE(results.empty());

    std::vector<GeneratorState> seen;
    const auto step = [&](int result, int32_t add) {
        return GeneratorAction<int>([&seen, result, add](GeneratorState s) {
            seen.push_back(s);
            return std::pair{GeneratorState{s.first, s.second + add}, result};
        });
    };
    const auto [final, values] = runGenerators(std::vector{step(7, 1), step(8, 0), step(9, 1)}, initialGeneratorState);
    EXPECT_EQ(final, (GeneratorState{0, 2}));
    EXPECT_EQ(values, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(seen, (std::vector<GeneratorState>{{0, 0}, {0, 1}, {0, 1}}));
}

TEST(RunGenerators, TakesALazyRangeOfActions) {
    auto actions = std::views::iota(0, 4) | std::views::transform([](int i) {
                       return [i](GeneratorState s) { return std::pair{GeneratorState{s.first, s.second + i}, i * i}; };
                   });
    const auto [state, results] = runGenerators(actions, GeneratorState{1, 0});
    EXPECT_EQ(state, (GeneratorState{1, 6}));
    EXPECT_EQ(results, (std::vector<int>{0, 1, 4, 9}));
}

} // namespace
} // namespace tarnwick::levelparts
