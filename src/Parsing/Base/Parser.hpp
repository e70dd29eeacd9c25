#pragma once

// The tokenizer and its sliced variant, the grammar interpreter and the
// parse driver.

#include "Parsing/Base/Definitions.hpp"
#include "Parsing/Base/Grammar.hpp"
#include "Parsing/Base/GrammarInterpreter.hpp"
#include "Parsing/Base/ParseDriver.hpp"
#include "Parsing/Base/RuleParser.hpp"
#include "Parsing/Base/SlicedTokenizer.hpp"
#include "Parsing/Base/Tokenizer.hpp"
