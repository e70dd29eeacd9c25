/*
 * Checks the token and rule enumerations of the parser: their fixed numeric tags and bounds, the
 * names they print as, the enumeration helpers (toEnum, succ, pred, enumFromTo and kin) that work
 * on those tags, and the exact fatal messages those helpers give when a tag or a step leaves the
 * range. The tests share no state; each calls the enumeration functions directly and compares with
 * literal values.
 */
#include "Parsing/Tarnwick/Types.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "TestSupport.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

using TT = TokenType;
using RT = RuleType;
using namespace base;

// Other code tests these tags and tag ranges directly.
TEST(PartsTypes, TagsAreFixed) {
    EXPECT_EQ(fromEnum(TT::TWhitespace), 2);
    EXPECT_EQ(fromEnum(TT::TName), 3);
    EXPECT_EQ(fromEnum(TT::TRPar), 17);
    EXPECT_EQ(fromEnum(TT::TKeySequence), 18);
    EXPECT_EQ(fromEnum(TT::TKeyMaterial), 42);
    EXPECT_EQ(fromEnum(TT::TEOF), 43);
    EXPECT_EQ(fromEnum(RT::RBrush), 4);
    EXPECT_EQ(fromEnum(RT::RAnyName), 13);
    // With TSingleLineComment at tag 0 and TEOF at 43, TokenType holds 44 tags; RuleType runs from
    // RStart at 0 to RAnyName at 13, the ranges the error messages below quote.
    EXPECT_EQ(minBound<TT>(), TT::TSingleLineComment);
    EXPECT_EQ(maxBound<TT>(), TT::TEOF);
    EXPECT_EQ(minBound<RT>(), RT::RStart);
    EXPECT_EQ(maxBound<RT>(), RT::RAnyName);
}

TEST(PartsTypes, PrintAsTheirNames) {
    EXPECT_EQ(tokenTypeText(TT::TKeyMUVRotH), U"TKeyMUVRotH");
    EXPECT_EQ(tokenTypeText(TT::TEOF), U"TEOF");
    EXPECT_EQ(ruleTypeText(RT::RPlaneDetail), U"RPlaneDetail");
    // Even at precedence 11 the name comes back bare, with no parentheses around it.
    EXPECT_EQ(showsPrec(11, TT::TKeyP0), "TKeyP0");
    // A list prints as the names joined by commas with no spaces, inside brackets; an empty list
    // gives "[]".
    EXPECT_EQ(showList(std::vector<RT>{RT::RStart, RT::RBrush}), "[RStart,RBrush]");
    EXPECT_EQ(showList(std::vector<TT>{}), "[]");
}

TEST(PartsTypes, EnumerationFollowsTheTags) {
    EXPECT_EQ(toEnum<TT>(43), TT::TEOF);
    EXPECT_EQ(toEnum<TT>(0), TT::TSingleLineComment);
    EXPECT_EQ(succ(TT::TKeyMaterial), TT::TEOF);
    EXPECT_EQ(pred(TT::TKeySequence), TT::TRPar);
    // A start that lies after the end yields an empty list rather than counting down.
    EXPECT_EQ(enumFromTo(RT::RBrush, RT::RStart), std::vector<RT>{});
    // The step is the difference between the first two values, here downward, and the list goes on
    // with that step until the next value would pass the first tag, so RMaterial is the last one
    // listed.
    EXPECT_EQ(enumFromThen(RT::RVec3, RT::RVec1),
              (std::vector<RT>{RT::RVec3, RT::RVec1, RT::RPlane, RT::RIfBlock, RT::RMaterial}));
    // The list stops at the last value that does not pass the limit: TKeyN is listed because the
    // step after it would pass TKeyS.
    EXPECT_EQ(enumFromThenTo(TT::TKeyB, TT::TKeyW, TT::TKeyS), (std::vector<TT>{TT::TKeyB, TT::TKeyW, TT::TKeyN}));
    EXPECT_LT(TT::TName, TT::TKeyIf);
    // Tags are compared by their numbers, so the maximum is the value with the later tag.
    EXPECT_EQ(maxEnum(RT::RVec1, RT::RVec2), RT::RVec2);
}

// Each case runs one operation through fatalText and compares the message of the fatal error it
// raises; enumFromThenTo reports its zero step under the name enumFromThen.
TEST(PartsTypes, OutOfRangeOperationsFailWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {"TokenType -1", [] { toEnum<TT>(-1); }, "toEnum{TokenType}: tag (-1) is outside of enumeration's range (0,43)"},
        {"TokenType 44", [] { toEnum<TT>(44); }, "toEnum{TokenType}: tag (44) is outside of enumeration's range (0,43)"},
        {"RuleType 14", [] { toEnum<RT>(14); }, "toEnum{RuleType}: tag (14) is outside of enumeration's range (0,13)"},
        {"succ TEOF", [] { succ(TT::TEOF); }, "succ{TokenType}: tried to take `succ' of last tag in enumeration"},
        {"succ RAnyName", [] { succ(RT::RAnyName); }, "succ{RuleType}: tried to take `succ' of last tag in enumeration"},
        {"pred first token", [] { pred(TT::TSingleLineComment); },
         "pred{TokenType}: tried to take `pred' of first tag in enumeration"},
        {"pred RStart", [] { pred(RT::RStart); }, "pred{RuleType}: tried to take `pred' of first tag in enumeration"},
        {"zero step", [] { enumFromThen(RT::RVec1, RT::RVec1); },
         "enumFromThen{RuleType}: a range whose first two values are equal never ends"},
        {"zero step to", [] { enumFromThenTo(TT::TName, TT::TName, TT::TEOF); },
         "enumFromThen{TokenType}: a range whose first two values are equal never ends"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText(c.run), c.message);
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
