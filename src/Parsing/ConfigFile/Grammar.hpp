#pragma once

#include "Parsing/Base/Grammar.hpp"
#include "Parsing/ConfigFile/Types.hpp"

namespace tarnwick::parsing::configfile {

using ConfigGrammar = base::XGrammar<TokenType, RuleType>;

// The configuration syntax as a state table, indexed by rule ordinal, then
// state, then the alternatives in priority order. Built once, never changed.
const ConfigGrammar& configGrammar();

} // namespace tarnwick::parsing::configfile
