#pragma once

// The steps of a level builder: each takes the generator state and returns
// the next state with its result. The second counter is the id the next
// editor group gets; the first is added into game-of-life entity names.

#include <cstdint>
#include <functional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarnwick::levelparts {

struct GeneratorState {
    int32_t first;
    int32_t second;

    friend bool operator==(const GeneratorState&, const GeneratorState&) = default;
};

inline constexpr GeneratorState initialGeneratorState{0, 0};

template <class R>
using GeneratorAction = std::function<std::pair<GeneratorState, R>(GeneratorState)>;

// Applies the actions in order, each to the state the one before returned,
// and returns the final state with every result in action order. Any range
// of callables serves, so a level can hand over a lazy view instead of a
// stored list of actions.
template <std::ranges::input_range Actions>
auto runGenerators(Actions&& actions, GeneratorState start) {
    using Action = std::ranges::range_reference_t<Actions>;
    using Result = std::remove_cvref_t<decltype(std::invoke(std::declval<Action>(), start).second)>;
    std::pair<GeneratorState, std::vector<Result>> out{start, {}};
    if constexpr (std::ranges::sized_range<Actions>) {
        out.second.reserve(std::ranges::size(actions));
    }
    for (auto&& action : actions) {
        auto [next, result] = std::invoke(action, out.first);
        out.first = next;
        out.second.push_back(std::move(result));
    }
    return out;
}

} // namespace tarnwick::levelparts
