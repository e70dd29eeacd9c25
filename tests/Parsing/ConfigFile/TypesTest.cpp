/*
 * Checks the ordinals, names and range helpers of the config TokenType and RuleType. It also
 * checks the exact FatalError message when a helper steps out of range.
 */
#include "Parsing/ConfigFile/Types.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "TestSupport.hpp"

namespace tarnwick::parsing::configfile {
namespace {

using base::enumFrom;
using base::enumFromThen;
using base::enumFromThenTo;
using base::enumFromTo;
using base::enumName;
using base::fromEnum;
using base::pred;
using base::showList;
using base::succ;
using base::toEnum;
using T = TokenType;
using R = RuleType;

TEST(ConfigTokenType, OrdinalsFixTheSkippedKindsAndTheKeywordRun) {
    // The three ignorable kinds take 0 to 2, so TInclude is 3. The keywords run from TKeyBool at
    // 19 to TKeyVec4 at 31, just before TEOF at 32.
    EXPECT_EQ(fromEnum(T::TInclude), 3);
    EXPECT_EQ(fromEnum(T::TKeyBool), 19);
    EXPECT_EQ(fromEnum(T::TKeyVec4), 31);
    EXPECT_EQ(toEnum<T>(32), T::TEOF);
    EXPECT_EQ(toEnum<R>(6), R::RVec4);
    EXPECT_LT(T::TWhitespace, T::TInclude);
    EXPECT_LT(T::TInclude, T::TName);
    EXPECT_EQ(enumFromTo(T::TSingleLineComment, T::TWhitespace),
              (std::vector<T>{T::TSingleLineComment, T::TMultiLineComment, T::TWhitespace}));
}

TEST(ConfigTokenType, NamesAreTheIdentifiers) {
    EXPECT_EQ(enumName(T::TKeyRGBA), "TKeyRGBA");
    EXPECT_EQ(enumName(T::TSingleLineComment), "TSingleLineComment");
    EXPECT_EQ(enumName(T::TEOF), "TEOF");
    EXPECT_EQ(enumName(R::RAnyNamePart), "RAnyNamePart");
    EXPECT_EQ(tokenTypeText(T::TStringLiteral), U"TStringLiteral");
    EXPECT_EQ(ruleTypeText(R::RVec3), U"RVec3");
    // Precedence 11 adds no parentheses around a nullary tag.
    EXPECT_EQ(base::showsPrec(11, T::TKeyVec3), "TKeyVec3");
    EXPECT_EQ(showList(std::vector<T>{T::TName, T::TAssign}), "[TName,TAssign]");
    EXPECT_EQ(showList(std::vector<R>{}), "[]");
}

TEST(ConfigTokenType, OutOfRangeOperationsFailWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string message;
    };
    // Valid tags are 0 to 32 for tokens and 0 to 6 for rules; a zero step is refused instead of
    // looping.
    const Case cases[] = {
        {"toEnum 33", [] { toEnum<T>(33); }, "toEnum{TokenType}: tag (33) is outside of enumeration's range (0,32)"},
        {"toEnum -1", [] { toEnum<T>(-1); }, "toEnum{TokenType}: tag (-1) is outside of enumeration's range (0,32)"},
        {"toEnum rule 7", [] { toEnum<R>(7); }, "toEnum{RuleType}: tag (7) is outside of enumeration's range (0,6)"},
        {"succ TEOF", [] { succ(T::TEOF); }, "succ{TokenType}: tried to take `succ' of last tag in enumeration"},
        {"succ RVec4", [] { succ(R::RVec4); }, "succ{RuleType}: tried to take `succ' of last tag in enumeration"},
        {"pred first token", [] { pred(T::TSingleLineComment); },
         "pred{TokenType}: tried to take `pred' of first tag in enumeration"},
        {"pred RStart", [] { pred(R::RStart); }, "pred{RuleType}: tried to take `pred' of first tag in enumeration"},
        {"zero step", [] { enumFromThen(R::RScope, R::RScope); },
         "enumFromThen{RuleType}: a range whose first two values are equal never ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText(c.run), c.message);
    }
}

TEST(ConfigTokenType, StepsAndRanges) {
    EXPECT_EQ(succ(T::TKeyVec4), T::TEOF);
    EXPECT_EQ(pred(T::TKeyBool), T::TSemicolon);
    EXPECT_EQ(enumFrom(R::RScope), (std::vector<R>{R::RScope, R::REntry, R::RVec3, R::RVec4}));
    // A descending step walks down to RStart, fixing the rule order RStart, RAnyName,
    // RAnyNamePart, RScope, REntry, RVec3, RVec4.
    EXPECT_EQ(enumFromThen(R::RVec4, R::RVec3),
              (std::vector<R>{R::RVec4, R::RVec3, R::REntry, R::RScope, R::RAnyNamePart, R::RAnyName, R::RStart}));
    const std::vector<T> keywords = enumFromTo(T::TKeyBool, T::TKeyVec4);
    ASSERT_EQ(keywords.size(), 13U);
    EXPECT_EQ(keywords.front(), T::TKeyBool);
    EXPECT_EQ(keywords.back(), T::TKeyVec4);
    // Stepping down from TEOF by its distance to TKeyVec3, the range stops before passing
    // TKeyRGBA.
    EXPECT_EQ(enumFromThenTo(T::TEOF, T::TKeyVec3, T::TKeyRGBA), (std::vector<T>{T::TEOF, T::TKeyVec3}));
    EXPECT_EQ(base::minBound<T>(), T::TSingleLineComment);
    EXPECT_EQ(base::maxBound<R>(), R::RVec4);
}

} // namespace
} // namespace tarnwick::parsing::configfile
