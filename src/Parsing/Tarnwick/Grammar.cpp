/*
 * Builds the level-parts grammar table once and hands it out by reference. Each rule is a list of
 * states, and each state lists alternative items. An item can consume a token or a sub-rule and
 * move to state `next`, move to `next` without consuming, or end the rule, with or without a last
 * token or sub-rule. The Alt items add a second state, taken when the sub-rule does not match.
 * This is how optional parts and loops are written: `ruleAlt(R, 8, 9)` in state 8 repeats R until
 * it fails, then goes on at 9. The rules are returned in rule-tag order because the table is
 * indexed by tag.
 */
#include "Parsing/Tarnwick/Grammar.hpp"

#include <cstdint>
#include <vector>

namespace tarnwick::parsing::tarnwick {

namespace {

using TT = TokenType;
using RT = RuleType;
using Item = base::XItem<TT, RT>;
using State = std::vector<Item>;
using Rule = std::vector<State>;

// These helpers wrap each base::XItem kind so the tables below read as rows of items.
Item token(TT type, int32_t next) {
    return base::XToken<TT>{type, next};
}

Item rule(RT r, int32_t next) {
    return base::XRule<RT>{r, next};
}

// Like rule, but when the sub-rule does not match, the parse goes on at `alt` instead of failing.
Item ruleAlt(RT r, int32_t next, int32_t alt) {
    return base::XRuleAlt<RT>{r, next, alt};
}

// Ends the rule without consuming anything. Placed beside a token, as in {token(TT::TKeyElse, 10),
// term()}, it makes that token optional at the rule's end.
Item term() {
    return base::XTerm{};
}

Item tokenTerm(TT type) {
    return base::XTokenTerm<TT>{type};
}

Item ruleTerm(RT r) {
    return base::XRuleTerm<RT>{r};
}

Item ruleTermAlt(RT r, int32_t alt) {
    return base::XRuleTermAlt<RT>{r, alt};
}

// Moves to `state` without consuming input, which gives a state an empty alternative.
Item next(int32_t state) {
    return base::XNext{state};
}

// An optional sign before a number, going on at `to` either way.
State optionalSign(int32_t to) {
    return {token(TT::TPlus, to), token(TT::TMinus, to), next(to)};
}

// A number is an int or float literal. A sign is never part of the literal, so rules put
// optionalSign before it.
State number(int32_t to) {
    return {token(TT::TIntLiteral, to), token(TT::TFloatLiteral, to)};
}

State axis(int32_t to) {
    return {token(TT::TKeyX, to), token(TT::TKeyY, to), token(TT::TKeyZ, to)};
}

PartsGrammar buildGrammar() {
    // Any mix of sequences and materials, then end of input. State 0 retries a sequence until one
    // fails, then state 1 tries a material and on success loops back to 0. When both fail, state 2
    // needs TEOF, so an empty text is just TEOF.
    const Rule start = {
        {ruleAlt(RT::RSequence, 0, 1)},
        {ruleAlt(RT::RMaterial, 0, 2)},
        {tokenTerm(TT::TEOF)},
    };
    // One fixed chain with no alternatives: the material keyword, a name, '=', then a
    // parenthesised string and two integers, e.g. material Stone = ("stone.png", 64, 64).
    const Rule material = {
        {token(TT::TKeyMaterial, 1)},
        {rule(RT::RAnyName, 2)},
        {token(TT::TAssign, 3)},
        {token(TT::TLPar, 4)},
        {token(TT::TStringLiteral, 5)},
        {token(TT::TComma, 6)},
        {token(TT::TIntLiteral, 7)},
        {token(TT::TComma, 8)},
        {token(TT::TIntLiteral, 9)},
        {tokenTerm(TT::TRPar)},
    };
    // Trace of sequence s (a, b) { ... }: after '(' state 3 reads a and goes to 4, ',' goes to 5,
    // b goes back to 4, and next(6) reaches ')'. An empty list goes straight from 3 to 6, and a
    // comma must be followed by a name. States 8 and 9 loop over if-blocks and brushes in any
    // order until '}'.
    const Rule sequence = {
        {token(TT::TKeySequence, 1)},
        {rule(RT::RAnyName, 2)},
        {token(TT::TLPar, 3)},
        {ruleAlt(RT::RAnyName, 4, 6)},
        {token(TT::TComma, 5), next(6)},
        {rule(RT::RAnyName, 4)},
        {token(TT::TRPar, 7)},
        {token(TT::TLBrace, 8)},
        {ruleAlt(RT::RIfBlock, 8, 9)},
        {ruleAlt(RT::RBrush, 8, 10)},
        {tokenTerm(TT::TRBrace)},
    };
    // A branch after the condition or after "else" is a braced list, one
    // brush or one if-block; an inner if-block reaches its own optional
    // "else" first, so "else" binds to the innermost open if.
    const Rule ifBlock = {
        {token(TT::TKeyIf, 1)},
        {token(TT::TLPar, 2)},
        {rule(RT::RBoolOrExpr, 3)},
        {token(TT::TRPar, 4)},
        {token(TT::TLBrace, 6), ruleAlt(RT::RBrush, 9, 5)},
        {rule(RT::RIfBlock, 9)},
        {ruleAlt(RT::RBrush, 6, 7)},
        {ruleAlt(RT::RIfBlock, 6, 8)},
        {token(TT::TRBrace, 9)},
        {token(TT::TKeyElse, 10), term()},
        {token(TT::TLBrace, 12), ruleTermAlt(RT::RBrush, 11)},
        {ruleTerm(RT::RIfBlock)},
        {ruleAlt(RT::RBrush, 12, 13)},
        {ruleAlt(RT::RIfBlock, 12, 14)},
        {tokenTerm(TT::TRBrace)},
    };
    // State 2 repeats planes until none matches, so brush() with no planes is accepted.
    const Rule brush = {
        {token(TT::TKeyBrush, 1)},
        {token(TT::TLPar, 2)},
        {ruleAlt(RT::RPlane, 2, 3)},
        {tokenTerm(TT::TRPar)},
    };
    // One of the six face keywords, then any number of details; state 1 ends the plane through
    // term() when no further detail matches.
    const Rule plane = {
        {token(TT::TKeyB, 1), token(TT::TKeyT, 1), token(TT::TKeyW, 1), token(TT::TKeyE, 1), token(TT::TKeyN, 1),
         token(TT::TKeyS, 1)},
        {ruleAlt(RT::RPlaneDetail, 1, 2)},
        {term()},
    };
    // The first state's keyword picks the detail's shape. p0 takes a vec3; uv and mUV take two
    // vec3s in parentheses; mat takes a parenthesised name; mScale and mShift take a vec2; the
    // three rotations take a vec1; mUAdd and mVAdd take an axis sum. Trace of (2x - y): '(' to 13,
    // no sign to 14, 2 to 15, x to 16, '-' to 17, no number to 18, y back to 16, no sign so
    // next(19), then ')'.
    const Rule planeDetail = {
        {token(TT::TKeyP0, 1), token(TT::TKeyUV, 2), token(TT::TKeyMUV, 2), token(TT::TKeyMat, 7),
         token(TT::TKeyMScale, 10), token(TT::TKeyMShift, 10), token(TT::TKeyMUVRotH, 11),
         token(TT::TKeyMUVRotP, 11), token(TT::TKeyMUVRotB, 11), token(TT::TKeyMUAdd, 12),
         token(TT::TKeyMVAdd, 12)},
        {ruleTerm(RT::RVec3)},
        {token(TT::TLPar, 3)},
        {rule(RT::RVec3, 4)},
        {token(TT::TComma, 5)},
        {rule(RT::RVec3, 6)},
        {tokenTerm(TT::TRPar)},
        {token(TT::TLPar, 8)},
        {rule(RT::RAnyName, 9)},
        {tokenTerm(TT::TRPar)},
        {ruleTerm(RT::RVec2)},
        {ruleTerm(RT::RVec1)},
        // An axis sum: the first term's sign is optional, every later term
        // needs one; the number before an axis is optional throughout.
        {token(TT::TLPar, 13)},
        optionalSign(14),
        {token(TT::TIntLiteral, 15), token(TT::TFloatLiteral, 15), next(15)},
        axis(16),
        {token(TT::TPlus, 17), token(TT::TMinus, 17), next(19)},
        {token(TT::TIntLiteral, 18), token(TT::TFloatLiteral, 18), next(18)},
        axis(16),
        {tokenTerm(TT::TRPar)},
    };
    // One optionally signed number in parentheses, e.g. (-1.5).
    const Rule vec1 = {
        {token(TT::TLPar, 1)},
        optionalSign(2),
        number(3),
        {tokenTerm(TT::TRPar)},
    };
    // Two optionally signed numbers, comma-separated, in parentheses, e.g. (1, -2.5).
    const Rule vec2 = {
        {token(TT::TLPar, 1)},
        optionalSign(2),
        number(3),
        {token(TT::TComma, 4)},
        optionalSign(5),
        number(6),
        {tokenTerm(TT::TRPar)},
    };
    // Three optionally signed numbers, e.g. (0, +1, -2).
    const Rule vec3 = {
        {token(TT::TLPar, 1)},
        optionalSign(2),
        number(3),
        {token(TT::TComma, 4)},
        optionalSign(5),
        number(6),
        {token(TT::TComma, 7)},
        optionalSign(8),
        number(9),
        {tokenTerm(TT::TRPar)},
    };
    // One or more and-expressions joined by '||'. After each '||' state 1 loops back to 0, and
    // term() ends the rule when no '||' follows. Because the operands are and-expressions, a && b
    // || c groups as (a && b) || c.
    const Rule boolOrExpr = {
        {rule(RT::RBoolAndExpr, 1)},
        {token(TT::TDoublePipe, 0), term()},
    };
    const Rule boolAndExpr = {
        {rule(RT::RUnaryExpr, 1)},
        {token(TT::TDoubleAnd, 0), term()},
    };
    // At most one '!' before a name: both items of state 0 lead to state 1, which needs a name, so
    // !!a does not parse.
    const Rule unaryExpr = {
        {token(TT::TExclamation, 1), next(1)},
        {ruleTerm(RT::RAnyName)},
    };
    // Every keyword also serves as a name.
    State anyName = {tokenTerm(TT::TName)};
    // Walks keyword types by ordinal from TKeySequence to TKeyMaterial, so this relies on all
    // keywords being declared contiguously in that range of TokenType.
    for (TT keyword : base::enumFromTo(TT::TKeySequence, TT::TKeyMaterial)) {
        anyName.push_back(tokenTerm(keyword));
    }
    // A single state whose every item is a term, so RAnyName consumes exactly one token: a plain
    // name or any keyword.
    const Rule anyNameRule = {anyName};

    // In rule tag order.
    return {start, material, sequence, ifBlock,    brush,       plane,     planeDetail,
            vec1,  vec2,     vec3,     boolOrExpr, boolAndExpr, unaryExpr, anyNameRule};
}

} // namespace

// Function-local static: the table is built on the first call, with initialization the language
// makes thread-safe, and shared afterwards.
const PartsGrammar& partsGrammar() {
    static const PartsGrammar grammar = buildGrammar();
    return grammar;
}

} // namespace tarnwick::parsing::tarnwick
