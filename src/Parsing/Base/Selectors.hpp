#pragma once

// The fixed failures of the token and parse-tree records: a misapplied field
// accessor, and the walks that meet a leaf without a prefix.

namespace tarnwick::parsing::base {

// tokPrefixSelectorError is not called by the run; tested in tests/Parsing/Base/DefinitionsTest.cpp.
[[noreturn]] void tokPrefixSelectorError();
[[noreturn]] void ruleTypeSelectorError();
[[noreturn]] void ruleChildrenSelectorError();
[[noreturn]] void tokTokenSelectorError();
// `tokens` on a leaf that holds a SimpleToken.
// Not called by the run; a Parsing/Base failure, tested in tests/Parsing/Base/DefinitionsTest.cpp.
[[noreturn]] void tokensNoMatchError();
// foldParseTree2 applied to a token leaf.
// Not called by the run; a Parsing/Base failure, tested in tests/Parsing/Base/DefinitionsTest.cpp.
[[noreturn]] void foldParseTree2NoMatchError();

} // namespace tarnwick::parsing::base
