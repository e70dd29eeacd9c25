#pragma once

// The configuration language's token and rule types. The level-parts language
// has types of the same names in its own namespace; the two never mix.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Parsing/Base/Enumeration.hpp"

namespace tarnwick::parsing::configfile {

// Ordinals matter: the skipped kinds are exactly those below TInclude, and
// the keywords are the run TKeyBool .. TKeyVec4.
enum class TokenType : int32_t {
    TSingleLineComment,
    TMultiLineComment,
    TWhitespace,
    TInclude,
    TName,
    TIntLiteral,
    TFloatLiteral,
    TStringLiteral,
    TAssign,
    TColon,
    TComma,
    TLBrace,
    TLBracket,
    TLPar,
    TPeriod,
    TRBrace,
    TRBracket,
    TRPar,
    TSemicolon,
    TKeyBool,
    TKeyDouble,
    TKeyFalse,
    TKeyFloat,
    TKeyInt,
    TKeyLong,
    TKeyString,
    TKeyStrings,
    TKeyTrue,
    TKeyRGB,
    TKeyRGBA,
    TKeyVec3,
    TKeyVec4,
    TEOF,
};

// The grammar table is indexed by these ordinals.
enum class RuleType : int32_t {
    RStart,
    RAnyName,
    RAnyNamePart,
    RScope,
    REntry,
    RVec3,
    RVec4,
};

// The names as code points, for the token and tree printers.
// Not called by the run; Parsing/ConfigFile operations, tested in tests/Parsing/ConfigFile/TypesTest.cpp.
std::u32string tokenTypeText(TokenType type);
std::u32string ruleTypeText(RuleType type);

} // namespace tarnwick::parsing::configfile

namespace tarnwick::parsing::base {

template <>
struct EnumInfo<configfile::TokenType> {
    static constexpr std::string_view typeName = "TokenType";
    static constexpr std::array<std::string_view, 33> names = {
        "TSingleLineComment", "TMultiLineComment", "TWhitespace", "TInclude",    "TName",      "TIntLiteral",
        "TFloatLiteral",      "TStringLiteral",    "TAssign",     "TColon",      "TComma",     "TLBrace",
        "TLBracket",          "TLPar",             "TPeriod",     "TRBrace",     "TRBracket",  "TRPar",
        "TSemicolon",         "TKeyBool",          "TKeyDouble",  "TKeyFalse",   "TKeyFloat",  "TKeyInt",
        "TKeyLong",           "TKeyString",        "TKeyStrings", "TKeyTrue",    "TKeyRGB",    "TKeyRGBA",
        "TKeyVec3",           "TKeyVec4",          "TEOF",
    };
};

template <>
struct EnumInfo<configfile::RuleType> {
    static constexpr std::string_view typeName = "RuleType";
    static constexpr std::array<std::string_view, 7> names = {
        "RStart", "RAnyName", "RAnyNamePart", "RScope", "REntry", "RVec3", "RVec4",
    };
};

} // namespace tarnwick::parsing::base
