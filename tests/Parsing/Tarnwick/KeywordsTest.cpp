/*
 * Tests applyKeywords, which retypes a token only when it is a TName whose whole image spells a
 * keyword exactly, with case counting; the table also expects every other token type to pass
 * through with its type unchanged. The second test checks that retyping changes nothing but the
 * type: prefix, image, the three numbers and the simple-token variant all survive.
 */
#include "Parsing/Tarnwick/Keywords.hpp"

#include <string>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

using TT = TokenType;

// Each row gives an input type and image and the type applyKeywords must return; rows whose want
// equals their type are words or tokens that must stay as they are.
TEST(PartsKeywords, ExactWordsOfNameTokensAreRetyped) {
    struct Case {
        TT type;
        const char* image;
        TT want;
    };
    const Case cases[] = {
        {TT::TName, "sequence", TT::TKeySequence}, {TT::TName, "if", TT::TKeyIf},
        {TT::TName, "else", TT::TKeyElse},         {TT::TName, "brush", TT::TKeyBrush},
        {TT::TName, "B", TT::TKeyB},               {TT::TName, "T", TT::TKeyT},
        {TT::TName, "W", TT::TKeyW},               {TT::TName, "E", TT::TKeyE},
        {TT::TName, "N", TT::TKeyN},               {TT::TName, "S", TT::TKeyS},
        {TT::TName, "p0", TT::TKeyP0},             {TT::TName, "uv", TT::TKeyUV},
        {TT::TName, "mat", TT::TKeyMat},           {TT::TName, "mUV", TT::TKeyMUV},
        {TT::TName, "mScale", TT::TKeyMScale},     {TT::TName, "mShift", TT::TKeyMShift},
        {TT::TName, "mUVRotH", TT::TKeyMUVRotH},   {TT::TName, "mUVRotP", TT::TKeyMUVRotP},
        {TT::TName, "mUVRotB", TT::TKeyMUVRotB},   {TT::TName, "mUAdd", TT::TKeyMUAdd},
        {TT::TName, "mVAdd", TT::TKeyMVAdd},       {TT::TName, "x", TT::TKeyX},
        {TT::TName, "y", TT::TKeyY},               {TT::TName, "z", TT::TKeyZ},
        {TT::TName, "material", TT::TKeyMaterial},
        // Case counts, and only whole words.
        {TT::TName, "Material", TT::TName},        {TT::TName, "materials", TT::TName},
        {TT::TName, "material2", TT::TName},       {TT::TName, "b", TT::TName},
        {TT::TName, "X", TT::TName},               {TT::TName, "P0", TT::TName},
        {TT::TName, "muv", TT::TName},             {TT::TName, "", TT::TName},
        // Only names are looked at.
        {TT::TStringLiteral, "if", TT::TStringLiteral},
        {TT::TWhitespace, "x", TT::TWhitespace},
        {TT::TEOF, "", TT::TEOF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(base::enumName(c.type)) + " \"" + c.image + "\"");
        // The image is converted to UTF-32 before the token is built, and only tokType of the
        // result is compared, so the three numeric arguments are the same for every row.
        const auto token = base::makeSimpleToken(c.type, fromUtf8(c.image), 3, 4, 5);
        EXPECT_EQ(applyKeywords(token).tokType, c.want);
    }
}

// A token built with a whitespace prefix must come back equal in every field, prefix included,
// with TKeyIf in place of TName.
TEST(PartsKeywords, RetypingKeepsEveryOtherFieldAndTheVariant) {
    const auto space = base::makeSimpleToken(TT::TWhitespace, U" ", 2, 6, 8);
    const auto token = base::makeToken({space}, TT::TName, U"if", 2, 7, 9);
    EXPECT_EQ(applyKeywords(token), base::makeToken({space}, TT::TKeyIf, U"if", 2, 7, 9));

    const auto simple = applyKeywords(base::makeSimpleToken(TT::TName, U"if", 1, 2, 3));
    EXPECT_EQ(simple, base::makeSimpleToken(TT::TKeyIf, U"if", 1, 2, 3));
    // Equality alone does not show the variant, so isSimpleToken checks that a simple token is not
    // turned into one carrying a prefix.
    EXPECT_TRUE(simple.isSimpleToken());
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
