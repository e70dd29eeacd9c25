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

#include "Common/ProducedList.hpp"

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
// and returns the final state with the results as a list made on demand:
// walking it runs the actions again from `start` and hands on each result
// in action order. So the final state costs only what the actions' state
// steps need, and a result is made only when it is read. The actions must
// be a range that can be walked again (a vector, or an IndexedList that
// makes each action when it is reached) and give the same results each time.
template <class Actions>
auto runGenerators(Actions actions, GeneratorState start) {
    using Action = std::ranges::range_reference_t<const Actions&>;
    using Result = std::remove_cvref_t<decltype(std::invoke(std::declval<Action>(), start).second)>;
    GeneratorState state = start;
    for (auto&& action : std::as_const(actions)) {
        state = std::invoke(action, state).first;
    }
    common::ProducedList<Result> results(
        [actions = std::move(actions), start](const typename common::ProducedList<Result>::Visit& visit) {
            GeneratorState at = start;
            for (auto&& action : actions) {
                auto [next, result] = std::invoke(action, at);
                visit(result);
                at = next;
            }
        });
    return std::pair{state, std::move(results)};
}

} // namespace tarnwick::levelparts
