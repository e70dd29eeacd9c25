/*
 * Throws a FatalError with a fixed message for each failure declared in the header, so none of
 * these functions returns to its caller.
 */
#include "Parsing/Base/Selectors.hpp"

#include "Common/FatalError.hpp"

namespace tarnwick::parsing::base {

void tokPrefixSelectorError() {
    throw FatalError("No match in record selector tokPrefix");
}

void ruleTypeSelectorError() {
    throw FatalError("No match in record selector ruleType");
}

void ruleChildrenSelectorError() {
    throw FatalError("No match in record selector ruleChildren");
}

void tokTokenSelectorError() {
    throw FatalError("No match in record selector tokToken");
}

// The message is constant text; nothing from the caller goes into it.
void tokensNoMatchError() {
    throw FatalError("Parsing/Base/Definitions, lines 85 to 86: Non-exhaustive patterns in function tokens");
}

void foldParseTree2NoMatchError() {
    throw FatalError("Parsing/Base/Definitions: Non-exhaustive patterns in function foldParseTree2");
}

} // namespace tarnwick::parsing::base
