#pragma once

// The fixed failures of the token and parse-tree records: a misapplied field
// accessor, and the walks that meet a leaf without a prefix.

namespace tarnwick::parsing::base {

[[noreturn]] void tokPrefixSelectorError();
[[noreturn]] void ruleTypeSelectorError();
[[noreturn]] void ruleChildrenSelectorError();
[[noreturn]] void tokTokenSelectorError();
// `tokens` on a leaf that holds a SimpleToken.
[[noreturn]] void tokensNoMatchError();
// foldParseTree2 applied to a token leaf.
[[noreturn]] void foldParseTree2NoMatchError();

} // namespace tarnwick::parsing::base
