#pragma once

// Tokens and parse trees: the records, their walks, the line/column
// arithmetic of token positions, the fold and the debug printers.

#include "Parsing/Base/Fold.hpp"
#include "Parsing/Base/LineColumn.hpp"
#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/Printers.hpp"
#include "Parsing/Base/Selectors.hpp"
#include "Parsing/Base/Token.hpp"
#include "Parsing/Base/TreeWalks.hpp"
