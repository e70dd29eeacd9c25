/*
 * Tests runGenerators, which passes a GeneratorState pair through a sequence of actions in order
 * and returns the final state with a list of results. The first test records every state an action
 * sees, which shows that the results are made later by running the actions again; the second gives
 * a hand-written range that makes each action only when it is reached.
 */
#include "Tarnwick/LevelParts/Generators.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick::levelparts {
namespace {

TEST(RunGenerators, ThreadsTheStateThroughTheActionsInOrder) {
    const auto [state, results] = runGenerators(std::vector<GeneratorAction<int>>{}, GeneratorState{4, 5});
    // With no actions, the state given comes back unchanged and the list of results is empty.
    EXPECT_EQ(state, (GeneratorState{4, 5}));
    EXPECT_TRUE(common::elementsOf(results).empty());

    std::vector<GeneratorState> seen;
    const auto step = [&](int result, int32_t add) {
        return GeneratorAction<int>([&seen, result, add](GeneratorState s) {
            seen.push_back(s);
            return std::pair{GeneratorState{s.first, s.second + add}, result};
        });
    };
    // Worked states: step(7,1) sees {0,0} and leaves {0,1}; step(8,0) sees {0,1} and keeps it;
    // step(9,1) sees {0,1} and leaves {0,2}.
    const auto [final, values] = runGenerators(std::vector{step(7, 1), step(8, 0), step(9, 1)}, initialGeneratorState);
    EXPECT_EQ(final, (GeneratorState{0, 2}));
    EXPECT_EQ(seen, (std::vector<GeneratorState>{{0, 0}, {0, 1}, {0, 1}}));
    // The results are made when they are read, by running the actions again.
    EXPECT_EQ(common::elementsOf(values), (std::vector<int>{7, 8, 9}));
    // Reading the results runs all three actions again from the initial state, so the same three
    // states are recorded a second time.
    EXPECT_EQ(seen, (std::vector<GeneratorState>{{0, 0}, {0, 1}, {0, 1}, {0, 0}, {0, 1}, {0, 1}}));
}

// The actions 0 .. 3, each made only when the walk reaches it (written out
// by hand: clang 14 cannot use the library's views).
struct LazyActions {
    struct Action {
        int i;
        std::pair<GeneratorState, int> operator()(GeneratorState s) const {
            return {GeneratorState{s.first, s.second + i}, i * i};
        }
    };
    // A minimal iterator: the defaulted equality compares only i, so begin {0} and end {4} give
    // exactly four actions.
    struct Iterator {
        using difference_type = std::ptrdiff_t;
        using value_type = Action;
        int i = 0;
        Action operator*() const { return Action{i}; }
        Iterator& operator++() {
            ++i;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++i;
            return old;
        }
        bool operator==(const Iterator&) const = default;
    };
    Iterator begin() const { return {0}; }
    Iterator end() const { return {4}; }
};

TEST(RunGenerators, TakesALazyRangeOfActions) {
    const auto [state, results] = runGenerators(LazyActions{}, GeneratorState{1, 0});
    // Action i adds i to the second value, so {1,0} grows by 0+1+2+3 = 6 to {1,6}, and each result
    // is i*i.
    EXPECT_EQ(state, (GeneratorState{1, 6}));
    EXPECT_EQ(common::elementsOf(results), (std::vector<int>{0, 1, 4, 9}));
}

} // namespace
} // namespace tarnwick::levelparts
