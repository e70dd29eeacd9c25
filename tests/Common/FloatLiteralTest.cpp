/*
 * Tests prepareFloat and prepareFloat2, which rewrite number text into a form a decimal reader
 * accepts, against tables of input and expected output, compared as UTF-8 so failures print
 * readably. The prepareFloat cases show one leading plus sign being dropped, a zero added before a
 * leading point, and a zero added after a point with no digit behind it. The prepareFloat2 cases
 * show a zero added only after the first point, when no ASCII digit follows it. Empty input fails
 * in both functions.
 */
#include "Common/FloatLiteral.hpp"

#include <gtest/gtest.h>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::common {
namespace {

// One expectation: an input text and what the preparing function must turn it into.
struct LiteralCase {
    const char32_t* text;
    const char32_t* prepared;
};

// Runs each case in [begin, end) through the given function, tagging any failure with the input
// text.
void expectPrepared(const LiteralCase* begin, const LiteralCase* end, std::u32string (*prepare)(std::u32string_view)) {
    for (const LiteralCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(toUtf8(c->text));
        EXPECT_EQ(toUtf8(prepare(c->text)), toUtf8(c->prepared));
    }
}

TEST(FloatLiteral, PointsGetTheirDigitAndSignsGo) {
    const LiteralCase cases[] = {
        {U"0.5", U"0.5"},     {U"12", U"12"},         {U"5.5", U"5.5"},       {U".5", U"0.5"},
        {U"+.5", U"0.5"},     {U"-.5", U"-0.5"},      {U"+-.5", U"-0.5"},     {U"+5", U"5"},
        {U"++5", U"5"},       {U"+-5", U"-5"},        {U"-5", U"-5"},         {U"5.", U"5.0"},
        {U"-5.", U"-5.0"},    {U"5.e3", U"5.0e3"},    {U"-5.e-3", U"-5.0e-3"}, {U"7.E2", U"7.0E2"},
        {U"1e5", U"1e5"},     {U"1.5e+3", U"1.5e+3"}, {U"-.5e1", U"-0.5e1"},  {U"+1.5", U"1.5"},
        {U"0x1F", U"0x1F"},
    };
    expectPrepared(std::begin(cases), std::end(cases), prepareFloat);
}

TEST(FloatLiteral, OnlyTheFirstPointIsLookedAt) {
    const LiteralCase cases[] = {
        {U"1..5", U"1.0.5"},
        {U"1.5.", U"1.5."},
        // A leading point is not examined further, unlike a point elsewhere.
        {U".", U"0."},
        {U".e3", U"0.e3"},
        {U"-.", U"-0."},
        {U"-", U"-"},
        // A second sign is an ordinary character.
        {U"--.5", U"--.5"},
        {U"-+5", U"-+5"},
        // Code points beyond ASCII are not digits.
        {U"3.\u00BD", U"3.0\u00BD"},
    };
    expectPrepared(std::begin(cases), std::end(cases), prepareFloat);
}

TEST(FloatLiteral, RepairStepLooksOnlyAtTheFirstPoint) {
    const LiteralCase cases[] = {
        {U".", U".0"},   {U"x", U"x"},     {U".5", U".5"},       {U".e", U".0e"},
        {U"12", U"12"},  {U"5.", U"5.0"},  {U"a.b.c", U"a.0b.c"}, {U"+.", U"+.0"},
    };
    expectPrepared(std::begin(cases), std::end(cases), prepareFloat2);
}

// Text that is empty once its plus signs are dropped fails with the same message, naming
// prepareFloat2, as empty text passed straight to prepareFloat2.
TEST(FloatLiteral, EmptyTextOrOnlyPlusSignsIsFatal) {
    for (const char32_t* text : {U"", U"+", U"++"}) {
        SCOPED_TRACE(toUtf8(text));
        try {
            prepareFloat(text);
            FAIL() << "no error";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "prepareFloat2: empty number text");
        }
    }
    try {
        prepareFloat2(U"");
        FAIL() << "no error";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "prepareFloat2: empty number text");
    }
}

} // namespace
} // namespace tarnwick::common
