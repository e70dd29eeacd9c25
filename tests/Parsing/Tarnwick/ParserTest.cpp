#include "Parsing/Tarnwick/Parser.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/Utf8.hpp"

namespace tarnwick::parsing::tarnwick {
namespace {

using TT = TokenType;
using RT = RuleType;

std::string fatalText(const std::function<void()>& f) {
    try {
        f();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "(no error)";
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

const ErrorCase kErrorCases[] = {
    {"unmatchable character", "// a\n\n    #", "Line 3, char 5: No token match"},
    {"first token already wrong", "brush ( )", "Line 1, char 1: No rule match including this"},
    {"keywords keep their case", "Material m=(\"t\",1,2)", "Line 1, char 1: No rule match including this"},
    {"error at the token where the vector gave up", "sequence s ( ) { brush ( B p0 ( 1 , 2 ) ) }",
     "Line 1, char 39: No rule match including this"},
    {"a syntax error wins over a later lexical one", "material m ( #",
     "Line 1, char 12: No rule match including this"},
    {"a syntax error wins over a lexical one lines later",
     "sequence s(){\n  brush(B p0(1,2,3) mat())\n}\n\n\n\n\n\n#", "Line 2, char 25: No rule match including this"},
    {"a lexical error inside the parsed part", "sequence s(){brush(B p0(.,1,2))}", "Line 1, char 25: No token match"},
    {"parameter list ending with a comma", "sequence s ( a , ) { }",
     "Line 1, char 18: No rule match including this"},
    {"uv vectors need their own parentheses", "sequence s(){brush(B uv ( 1 , 0 , 0 ))}",
     "Line 1, char 27: No rule match including this"},
    {"later axis terms need a sign", "sequence s(){brush(B mUAdd ( - x + 2 y z ))}",
     "Line 1, char 40: No rule match including this"},
    {"one negation only", "sequence s(){if(!!a)brush()}", "Line 1, char 18: No rule match including this"},
    {"or needs a right operand", "sequence s(){if(a||)brush()}", "Line 1, char 20: No rule match including this"},
    {"else needs a branch of its own", "sequence s(){if(a)else brush()}",
     "Line 1, char 19: No rule match including this"},
    {"no separators between planes", "sequence s(){brush(B,T)}", "Line 1, char 21: No rule match including this"},
    {"material integers must be integers", "material m=(\"t\",1.0,2)",
     "Line 1, char 17: No rule match including this"},
    {"unescaped apostrophe in a string", "material m=(\"it's\",1,2)", "Line 1, char 13: No token match"},
    {"unterminated block comment", "/* never closed", "Line 1, char 1: No token match"},
    {"text ending inside a construct", "sequence s(", "Line 1, char 12: No rule match including this"},
    {"text ending after a line end", "sequence s(){\n", "Line 2, char 1: No rule match including this"},
};

TEST(PartsParser, RejectedTextsNameTheFirstProblem) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { parseParts(fromUtf8(c.text)); }), c.message);
    }
}

TEST(PartsParser, HundredThousandBrushesParseWithoutExhaustingTheStack) {
    const int brushes = 100000;
    const PartsTree root = parseParts(fromUtf8("sequence s(){" + repeat("brush(B)", brushes) + "}"));
    ASSERT_EQ(root.ruleChildren().size(), 2u);
    const PartsTree& sequence = root.ruleChildren()[0];
    ASSERT_EQ(sequence.ruleChildren().size(), static_cast<std::size_t>(brushes) + 6);
    EXPECT_EQ(sequence.ruleChildren()[5].ruleType(), RT::RBrush);
    EXPECT_EQ(sequence.ruleChildren()[brushes + 4].ruleType(), RT::RBrush);
    EXPECT_EQ(sequence.ruleChildren()[brushes + 5].tokToken().tokType, TT::TRBrace);
}

TEST(PartsParser, ManyTopLevelDefinitionsParse) {
    const int definitions = 20000;
    const PartsTree root = parseParts(fromUtf8(repeat("material m=(\"t\",1,2)sequence s(){}", definitions)));
    ASSERT_EQ(root.ruleChildren().size(), static_cast<std::size_t>(2 * definitions) + 1);
    EXPECT_EQ(root.ruleChildren()[2 * definitions - 1].ruleType(), RT::RSequence);
}

TEST(PartsParser, ModeratelyNestedIfBlocksParse) {
    const int depth = 500;
    const PartsTree root =
        parseParts(fromUtf8("sequence s(){" + repeat("if(a){", depth) + "brush()" + repeat("}", depth) + "}"));
    const PartsTree* node = &root.ruleChildren()[0].ruleChildren()[5];
    int levels = 0;
    while (node->isRuleNode() && node->ruleType() == RT::RIfBlock) {
        ++levels;
        node = &node->ruleChildren()[5];
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(node->ruleType(), RT::RBrush);
}

// Start and sequence take two levels and each if-block one; its condition
// adds or, and, unary and name. So the first rule past the bound is the name
// in the condition of if-block number kMaxRuleNesting - 5, and the error
// gives the position of that name.
TEST(PartsParser, IfBlocksNestedTooDeeplyEndInAClearError) {
    const int depth = 200000;
    const int deepest = base::kMaxRuleNesting - 5;
    struct Case {
        const char* name;
        std::string text;
        int column;
    };
    const Case cases[] = {
        {"unbraced", "sequence s(){" + repeat("if(a)", depth) + "brush()}", 17 + 5 * (deepest - 1)},
        {"braced", "sequence s(){" + repeat("if(a){", depth) + repeat("}", depth) + "}", 17 + 6 * (deepest - 1)},
        {"else-if chain", "sequence s(){if(a)brush()" + repeat("else if(a)brush()", depth) + "}",
         34 + 17 * (deepest - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { parseParts(fromUtf8(c.text)); }),
                  "Line 1, char " + std::to_string(c.column) + ": Rules nested deeper than " +
                      std::to_string(base::kMaxRuleNesting) + " levels");
    }
}

} // namespace
} // namespace tarnwick::parsing::tarnwick
