#include "Parsing/ConfigFile/Grammar.hpp"

namespace tarnwick::parsing::configfile {

namespace {

using base::XRule;
using base::XRuleAlt;
using base::XTerm;
using base::XToken;
using base::XTokenTerm;
using T = TokenType;
using R = RuleType;

ConfigGrammar buildGrammar() {
    // A number in a vector: an integer or a float literal.
    const auto number = [](int32_t next) {
        return std::vector<base::XItem<T, R>>{XToken{T::TIntLiteral, next}, XToken{T::TFloatLiteral, next}};
    };
    return {
        // RStart: scopes and entries, a scope tried first, then the end.
        {
            {XRuleAlt{R::RScope, 0, 1}},
            {XRuleAlt{R::REntry, 0, 2}},
            {XTokenTerm{T::TEOF}},
        },
        // RAnyName: parts separated by periods.
        {
            {XRule{R::RAnyNamePart, 1}},
            {XToken{T::TPeriod, 2}, XTerm{}},
            {XRule{R::RAnyNamePart, 1}},
        },
        // RAnyNamePart: keywords are not reserved in names.
        {
            {XTokenTerm{T::TName}, XTokenTerm{T::TKeyBool}, XTokenTerm{T::TKeyDouble}, XTokenTerm{T::TKeyFalse},
             XTokenTerm{T::TKeyFloat}, XTokenTerm{T::TKeyInt}, XTokenTerm{T::TKeyLong}, XTokenTerm{T::TKeyString},
             XTokenTerm{T::TKeyStrings}, XTokenTerm{T::TKeyTrue}, XTokenTerm{T::TKeyRGB}, XTokenTerm{T::TKeyRGBA},
             XTokenTerm{T::TKeyVec3}, XTokenTerm{T::TKeyVec4}},
        },
        // RScope: name { scopes and entries }
        {
            {XRule{R::RAnyName, 1}},
            {XToken{T::TLBrace, 2}},
            {XRuleAlt{R::RScope, 2, 3}},
            {XRuleAlt{R::REntry, 2, 4}},
            {XTokenTerm{T::TRBrace}},
        },
        // REntry: chosen by its type keyword; every kind ends at state 24.
        {
            {XToken{T::TKeyBool, 1}, XToken{T::TKeyInt, 4}, XToken{T::TKeyLong, 4}, XToken{T::TKeyFloat, 7},
             XToken{T::TKeyDouble, 7}, XToken{T::TKeyString, 10}, XToken{T::TKeyVec3, 13}, XToken{T::TKeyRGB, 13},
             XToken{T::TKeyRGBA, 16}, XToken{T::TKeyStrings, 19}},
            // bool
            {XRule{R::RAnyName, 2}},
            {XToken{T::TAssign, 3}},
            {XToken{T::TKeyTrue, 24}, XToken{T::TKeyFalse, 24}},
            // int, long
            {XRule{R::RAnyName, 5}},
            {XToken{T::TAssign, 6}},
            {XToken{T::TIntLiteral, 24}},
            // float, double
            {XRule{R::RAnyName, 8}},
            {XToken{T::TAssign, 9}},
            number(24),
            // string
            {XRule{R::RAnyName, 11}},
            {XToken{T::TAssign, 12}},
            {XToken{T::TStringLiteral, 24}},
            // vec3, rgb
            {XRule{R::RAnyName, 14}},
            {XToken{T::TAssign, 15}},
            {XRule{R::RVec3, 24}},
            // rgba
            {XRule{R::RAnyName, 17}},
            {XToken{T::TAssign, 18}},
            {XRule{R::RVec4, 24}},
            // strings [ name : "text" ... ]
            {XToken{T::TLBracket, 20}},
            {XRuleAlt{R::RAnyName, 21, 23}},
            {XToken{T::TColon, 22}},
            {XToken{T::TStringLiteral, 20}},
            {XToken{T::TRBracket, 24}},
            {XTokenTerm{T::TSemicolon}},
        },
        // RVec3: vec3 ( n , n , n )
        {
            {XToken{T::TKeyVec3, 1}},
            {XToken{T::TLPar, 2}},
            number(3),
            {XToken{T::TComma, 4}},
            number(5),
            {XToken{T::TComma, 6}},
            number(7),
            {XTokenTerm{T::TRPar}},
        },
        // RVec4: vec4 ( n , n , n , n )
        {
            {XToken{T::TKeyVec4, 1}},
            {XToken{T::TLPar, 2}},
            number(3),
            {XToken{T::TComma, 4}},
            number(5),
            {XToken{T::TComma, 6}},
            number(7),
            {XToken{T::TComma, 8}},
            number(9),
            {XTokenTerm{T::TRPar}},
        },
    };
}

} // namespace

const ConfigGrammar& configGrammar() {
    static const ConfigGrammar grammar = buildGrammar();
    return grammar;
}

} // namespace tarnwick::parsing::configfile
