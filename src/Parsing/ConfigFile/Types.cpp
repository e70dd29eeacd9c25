/*
 * Gives each token and rule type its enumerator name as code points, converting the EnumInfo name
 * from UTF-8.
 */
#include "Parsing/ConfigFile/Types.hpp"

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::configfile {

std::u32string tokenTypeText(TokenType type) {
    return fromUtf8(base::enumName(type));
}

std::u32string ruleTypeText(RuleType type) {
    return fromUtf8(base::enumName(type));
}

} // namespace tarnwick::parsing::configfile
