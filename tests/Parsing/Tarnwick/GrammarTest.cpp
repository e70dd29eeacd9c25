#include "Parsing/Tarnwick/Grammar.hpp"

#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace tarnwick::parsing::tarnwick {
namespace {

using RT = RuleType;

// The interpreter does not validate the table: a state number past the end
// of its rule would only fail when a model file happens to reach it.
TEST(PartsGrammar, EveryRuleHasItsStatesAndEveryJumpStaysInsideItsRule) {
    const int32_t stateCounts[] = {3, 10, 11, 15, 4, 3, 20, 4, 7, 10, 2, 2, 2, 1};
    const PartsGrammar& grammar = partsGrammar();
    ASSERT_EQ(grammar.size(), std::size(stateCounts));
    for (RT rule : base::enumFrom(RT::RStart)) {
        SCOPED_TRACE(std::string(base::enumName(rule)));
        const auto& states = grammar[static_cast<std::size_t>(base::fromEnum(rule))];
        const auto count = static_cast<int32_t>(states.size());
        EXPECT_EQ(count, stateCounts[base::fromEnum(rule)]);
        for (const auto& state : states) {
            EXPECT_FALSE(state.empty());
            for (const auto& item : state) {
                std::visit(
                    [&](const auto& x) {
                        if constexpr (requires { x.nextState; }) {
                            EXPECT_GE(x.nextState, 0);
                            EXPECT_LT(x.nextState, count);
                        }
                        if constexpr (requires { x.altState; }) {
                            EXPECT_GE(x.altState, 0);
                            EXPECT_LT(x.altState, count);
                        }
                    },
                    item);
            }
        }
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
