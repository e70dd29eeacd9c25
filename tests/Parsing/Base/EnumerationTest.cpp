/*
 * Checks the enumeration helpers on a five-tag Colour whose EnumInfo supplies the type name used
 * in error messages and the tag names used in printing. Conversions and stepping past either end
 * fail fatally, and the tests compare each message's exact text. Ranges follow a start, an
 * optional second value giving the step, and an optional bound.
 */
#include "Parsing/Base/Enumeration.hpp"

#include <array>
#include <functional>

#include <gtest/gtest.h>
#include "TestSupport.hpp"

namespace tarnwick::parsing::base {

enum class Colour { Red, Green, Blue, Cyan, Magenta };

template <>
struct EnumInfo<Colour> {
    static constexpr std::string_view typeName = "Colour";
    // The names count sets the range: five names give tags 0 to 4, the range quoted in toEnum's
    // error message.
    static constexpr std::array<std::string_view, 5> names = {"Red", "Green", "Blue", "Cyan", "Magenta"};
};

namespace {

using C = Colour;

TEST(Enumeration, ToEnumChecksTheRange) {
    EXPECT_EQ(toEnum<C>(0), C::Red);
    EXPECT_EQ(toEnum<C>(4), C::Magenta);
    EXPECT_EQ(fatalText([] { toEnum<C>(5); }), "toEnum{Colour}: tag (5) is outside of enumeration's range (0,4)");
    EXPECT_EQ(fatalText([] { toEnum<C>(-1); }), "toEnum{Colour}: tag (-1) is outside of enumeration's range (0,4)");
}

TEST(Enumeration, SuccAndPredStopAtTheEnds) {
    EXPECT_EQ(succ(C::Cyan), C::Magenta);
    EXPECT_EQ(pred(C::Green), C::Red);
    EXPECT_EQ(fatalText([] { succ(C::Magenta); }), "succ{Colour}: tried to take `succ' of last tag in enumeration");
    EXPECT_EQ(fatalText([] { pred(C::Red); }), "pred{Colour}: tried to take `pred' of first tag in enumeration");
}

TEST(Enumeration, Ranges) {
    struct Case {
        const char* name;
        std::vector<C> got;
        std::vector<C> want;
    };
    // The second value sets the step. enumFromThen(Red, Blue) steps by 2 and stops at the last
    // tag, giving Red, Blue, Magenta. In "past bound", Red then Blue overshoots Green, leaving
    // [Red]. In "below start", the bound Red lies below Blue while the step rises, so the range is
    // empty.
    const Case cases[] = {
        {"from", enumFrom(C::Blue), {C::Blue, C::Cyan, C::Magenta}},
        {"fromTo", enumFromTo(C::Green, C::Cyan), {C::Green, C::Blue, C::Cyan}},
        {"fromTo empty", enumFromTo(C::Cyan, C::Green), {}},
        {"fromThen up", enumFromThen(C::Red, C::Blue), {C::Red, C::Blue, C::Magenta}},
        {"fromThen down", enumFromThen(C::Magenta, C::Cyan), {C::Magenta, C::Cyan, C::Blue, C::Green, C::Red}},
        {"fromThenTo up", enumFromThenTo(C::Red, C::Green, C::Blue), {C::Red, C::Green, C::Blue}},
        {"fromThenTo down", enumFromThenTo(C::Magenta, C::Blue, C::Red), {C::Magenta, C::Blue, C::Red}},
        {"fromThenTo past bound", enumFromThenTo(C::Red, C::Blue, C::Green), {C::Red}},
        {"fromThenTo below start", enumFromThenTo(C::Blue, C::Cyan, C::Red), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

// Both forms fail on a zero step, with the message naming enumFromThen.
TEST(Enumeration, ZeroStepIsRefused) {
    const std::string want = "enumFromThen{Colour}: a range whose first two values are equal never ends";
    EXPECT_EQ(fatalText([] { enumFromThen(C::Blue, C::Blue); }), want);
    EXPECT_EQ(fatalText([] { enumFromThenTo(C::Blue, C::Blue, C::Magenta); }), want);
}

TEST(Enumeration, BoundsAndMinMax) {
    EXPECT_EQ(minBound<C>(), C::Red);
    EXPECT_EQ(maxBound<C>(), C::Magenta);
    EXPECT_EQ(maxEnum(C::Green, C::Cyan), C::Cyan);
    EXPECT_EQ(maxEnum(C::Cyan, C::Green), C::Cyan);
    EXPECT_EQ(minEnum(C::Cyan, C::Green), C::Green);
    EXPECT_LT(C::Green, C::Blue);
}

TEST(Enumeration, Printing) {
    EXPECT_EQ(enumName(C::Cyan), "Cyan");
    // Precedence 11 still gives a bare tag with no parentheses. showList puts no blank after its
    // commas.
    EXPECT_EQ(showsPrec(11, C::Blue), "Blue");
    EXPECT_EQ(showList<C>({C::Red, C::Blue}), "[Red,Blue]");
    EXPECT_EQ(showList<C>({}), "[]");
}

} // namespace
} // namespace tarnwick::parsing::base
