#pragma once

// Token and rule types of the level-parts language. The configuration
// language has types of the same names in tarnwick::parsing::configfile;
// the two never mix.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Parsing/Base/Enumeration.hpp"

namespace tarnwick::parsing::tarnwick {

// The tags are fixed: comments and whitespace are 0 to 2 (skipped), TName is
// 3, the keywords are the contiguous 18 to 42, and TEOF comes last.
enum class TokenType : int32_t {
    TSingleLineComment,
    TMultiLineComment,
    TWhitespace,
    TName,
    TIntLiteral,
    TFloatLiteral,
    TStringLiteral,
    TDoubleAnd,
    TDoublePipe,
    TAssign,
    TComma,
    TExclamation,
    TLBrace,
    TLPar,
    TMinus,
    TPlus,
    TRBrace,
    TRPar,
    TKeySequence,
    TKeyIf,
    TKeyElse,
    TKeyBrush,
    TKeyB,
    TKeyT,
    TKeyW,
    TKeyE,
    TKeyN,
    TKeyS,
    TKeyP0,
    TKeyUV,
    TKeyMat,
    TKeyMUV,
    TKeyMScale,
    TKeyMShift,
    TKeyMUVRotH,
    TKeyMUVRotP,
    TKeyMUVRotB,
    TKeyMUAdd,
    TKeyMVAdd,
    TKeyX,
    TKeyY,
    TKeyZ,
    TKeyMaterial,
    TEOF,
};

// The tag of a rule indexes the grammar table.
enum class RuleType : int32_t {
    RStart,
    RMaterial,
    RSequence,
    RIfBlock,
    RBrush,
    RPlane,
    RPlaneDetail,
    RVec1,
    RVec2,
    RVec3,
    RBoolOrExpr,
    RBoolAndExpr,
    RUnaryExpr,
    RAnyName,
};

// The printed name of a value, as the debug printers want it.
// Not called by the run; Parsing/Tarnwick operations, tested in tests/Parsing/Tarnwick/TypesTest.cpp.
std::u32string tokenTypeText(TokenType type);
std::u32string ruleTypeText(RuleType rule);

} // namespace tarnwick::parsing::tarnwick

namespace tarnwick::parsing::base {

template <>
struct EnumInfo<::tarnwick::parsing::tarnwick::TokenType> {
    static constexpr std::string_view typeName = "TokenType";
    static constexpr std::array<std::string_view, 44> names = {
        "TSingleLineComment", "TMultiLineComment", "TWhitespace", "TName",        "TIntLiteral",
        "TFloatLiteral",      "TStringLiteral",    "TDoubleAnd",  "TDoublePipe",  "TAssign",
        "TComma",             "TExclamation",      "TLBrace",     "TLPar",        "TMinus",
        "TPlus",              "TRBrace",           "TRPar",       "TKeySequence", "TKeyIf",
        "TKeyElse",           "TKeyBrush",         "TKeyB",       "TKeyT",        "TKeyW",
        "TKeyE",              "TKeyN",             "TKeyS",       "TKeyP0",       "TKeyUV",
        "TKeyMat",            "TKeyMUV",           "TKeyMScale",  "TKeyMShift",   "TKeyMUVRotH",
        "TKeyMUVRotP",        "TKeyMUVRotB",       "TKeyMUAdd",   "TKeyMVAdd",    "TKeyX",
        "TKeyY",              "TKeyZ",             "TKeyMaterial", "TEOF",
    };
};

template <>
struct EnumInfo<::tarnwick::parsing::tarnwick::RuleType> {
    static constexpr std::string_view typeName = "RuleType";
    static constexpr std::array<std::string_view, 14> names = {
        "RStart", "RMaterial",   "RSequence",    "RIfBlock",   "RBrush", "RPlane",       "RPlaneDetail",
        "RVec1",  "RVec2",       "RVec3",        "RBoolOrExpr", "RBoolAndExpr", "RUnaryExpr", "RAnyName",
    };
};

} // namespace tarnwick::parsing::base

namespace tarnwick::parsing::tarnwick {

static_assert(base::largestOrdinal<TokenType>() == static_cast<int32_t>(TokenType::TEOF));
static_assert(base::largestOrdinal<RuleType>() == static_cast<int32_t>(RuleType::RAnyName));

} // namespace tarnwick::parsing::tarnwick
