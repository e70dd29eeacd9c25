#pragma once

#include "Parsing/Base/Grammar.hpp"
#include "Parsing/Tarnwick/Types.hpp"

namespace tarnwick::parsing::tarnwick {

using PartsGrammar = base::XGrammar<TokenType, RuleType>;

// The state table of the level-parts language, indexed by rule tag, then by
// state. The model reads the resulting trees child by child, so the order of
// the kept tokens and sub-rules here is part of what it relies on.
const PartsGrammar& partsGrammar();

} // namespace tarnwick::parsing::tarnwick
