#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

namespace {

// The names are ASCII, so each byte is its own code point.
std::u32string widen(std::string_view name) {
    return std::u32string(name.begin(), name.end());
}

} // namespace

std::u32string tokenTypeText(TokenType type) {
    return widen(base::enumName(type));
}

std::u32string ruleTypeText(RuleType rule) {
    return widen(base::enumName(rule));
}

} // namespace tarnwick::parsing::tarnwick
