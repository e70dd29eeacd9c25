/*
 * Tests the level-parts language from end to end: a model text is read into a Collection, a named
 * sequence is prepared with its argument names, instantiated with values at an origin, and its
 * solids are written as map text. Helpers turn one instance into its written text, into the
 * material of each solid's first side, or into its first side alone, so most tests are tables of
 * model text and expected output. Faults other than lexical and syntax errors are held when the
 * model is read, and they surface only when instantiation or writing reaches them, in the order
 * the writer meets them.
 */
#include "Tarnwick/LevelParts/LevelParts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/Utf8.hpp"
#include "Parsing/Tarnwick/Parser.hpp"
#include "Support/SmallStack.hpp"
#include "Tarnwick/LevelParts/Reader.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levelparts {
namespace {

// Argument names are UTF-32 strings, as the preparing step takes them.
std::vector<std::u32string> names(std::initializer_list<const char*> list) {
    std::vector<std::u32string> out;
    for (const char* name : list) {
        out.push_back(fromUtf8(name));
    }
    return out;
}

// One instantiation: the sequence name, the argument names, the values matched to those names by
// position, and the origin of the instance.
struct Use {
    const char* sequence;
    std::vector<std::u32string> arguments;
    std::vector<bool> values;
    vmf::Vec3 origin{0, 0, 0};
};

// The map text of one instance, or "error: " and the first fault the writer
// meets in it.
std::string written(const std::string& model, const Use& use) {
    // A FatalError from reading, preparing, instantiating or writing becomes the returned text, so
    // table cases compare faults and output in the same way.
    try {
        const Collection collection = readLevelParts(fromUtf8(model));
        const PreparedSequence prepared = prepareSequence(collection, fromUtf8(use.sequence), use.arguments);
        std::vector<vmf::Brush> solids;
        // appendSolids adds the instance's brushes to the list, held faults included, and writing
        // the world is where such a fault is raised.
        appendSolids(solids, instantiateSequence(prepared, use.values, use.origin));
        const vmf::World world{std::move(solids), {}, {}};
        StringSink sink;
        vmf::showsWorld(world, sink);
        return sink.text();
    } catch (const FatalError& e) {
        return std::string("error: ") + e.what();
    }
}

// The material of the first side of every solid, in order: models below
// name each brush by the material it shows.
std::string solidNames(const std::string& model, const Use& use) {
    const std::string text = written(model, use);
    if (text.starts_with("error: ")) {
        return text;
    }
    std::string out;
    const std::string key = "\"material\" \"";
    // Each "solid{" found starts one name: the text between the next "material" key's opening
    // quote and the quote that closes it.
    for (std::size_t at = text.find("solid{"); at != std::string::npos; at = text.find("solid{", at + 1)) {
        const std::size_t start = text.find(key, at) + key.size();
        if (!out.empty()) {
            out += ' ';
        }
        out.append(text, start, text.find('"', start) - start);
    }
    return out;
}

// Each material's text is its own name, so solidNames shows which material every brush used.
const std::string kMaterials = "material A = (\"A\", 1, 1) material B = (\"B\", 1, 1) material C = (\"C\", 1, 1)\n";

TEST(LevelPartsLoading, RaisesOnlyLexicalAndSyntaxErrors) {
    // Every fault below is held: the file loads.
    const std::string faulty = "material m = (\"M\", 1, 1) material m = (\"M2\", 0, 0)\n"
                               "sequence s(a, a) { brush(T mat(nope) mUAdd(.5x)) if (q) brush() }\n"
                               "sequence s() {}\n";
    // fatalText gives "(no error)" when nothing is raised: duplicate materials, sequences and
    // parameters, unknown names and bad axis-sum numbers all load without complaint.
    EXPECT_EQ(fatalText([&] { readLevelParts(fromUtf8(faulty)); }), "(no error)");
    // Positions are counted from 1: the '#' at char 23 matches no token, and p0 with two numbers
    // lexes but fits no rule at char 31.
    EXPECT_EQ(fatalText([] { readLevelParts(U"sequence s() { brush( # ) }"); }), "Line 1, char 23: No token match");
    EXPECT_EQ(fatalText([] { readLevelParts(U"sequence s() { brush(T p0(1, 2)) }"); }),
              "Line 1, char 31: No rule match including this");
    // An empty model and a model holding only a comment both load; the missing sequence shows only
    // when it is instantiated.
    EXPECT_EQ(solidNames("", {"s", {}, {}}), "error: unknown sequence \"s\"");
    EXPECT_EQ(solidNames("// only a comment\n", {"s", {}, {}}), "error: unknown sequence \"s\"");
}

struct FaultCase {
    const char* name;
    std::string model;
    Use use;
    const char* expected; // solid names, or "error: " and the message
};

// Each case writes one instance and compares solid names or the first fault raised. Conditions are
// resolved as they are evaluated, left to right with short-circuit and and or, and only the branch
// taken is read. Within a side every mat is resolved before any axis sum, the u sum before the v
// sum, and within a sum the x part before the y part. A sum that a later mShift replaces is never
// computed.
TEST(LevelPartsFaults, SurfaceOnlyWhenNeededAndTheFirstWrittenWins) {
    // In an axis sum a coefficient written as .5, 2. or 1.e3 is a bad number, though mShift reads
    // the same forms, as the number test further down shows. The last case uses a zero width, so
    // the u shift at x = 3 is NaN, and only the writer refuses it.
    const FaultCase cases[] = {
        {"a duplicate sequence that nothing uses", kMaterials + "sequence d() {} sequence d() {} sequence s() "
                                                                "{ brush(T mat(A)) }",
         {"s", {}, {}}, "A"},
        {"a duplicate sequence in use", kMaterials + "sequence d() { brush(T mat(A)) } sequence d() {}",
         {"d", {}, {}}, "error: duplicate sequence \"d\""},
        {"a material and a sequence may share a name", kMaterials + "sequence A() { brush(T mat(A)) }",
         {"A", {}, {}}, "A"},
        {"a sequence without conditions never resolves its argument names",
         kMaterials + "sequence s(a) { brush(T mat(A)) }", {"s", names({"zz", "yy"}), {true, true}}, "A"},
        {"an argument name the header lacks",
         kMaterials + "sequence s(a) { if (a) brush(T mat(A)) }", {"s", names({"a", "zz"}), {true, true}},
         "error: unknown parameter \"zz\" in sequence \"s\""},
        {"the first faulty argument name wins", kMaterials + "sequence s(a) { if (a) brush(T mat(A)) }",
         {"s", names({"yy", "zz"}), {true, true}}, "error: unknown parameter \"yy\" in sequence \"s\""},
        {"an argument name without a value is never resolved",
         kMaterials + "sequence s(a) { if (a) brush(T mat(A)) }", {"s", names({"a", "zz"}), {true}}, "A"},
        {"the term's own name before the argument names",
         kMaterials + "sequence s(a) { if (q) brush(T mat(A)) }", {"s", names({"zz"}), {true}},
         "error: unknown parameter \"q\" in sequence \"s\""},
        {"a repeated parameter given as an argument", kMaterials + "sequence s(a, a, b) { if (b) brush(T mat(A)) }",
         {"s", names({"a"}), {true}}, "error: duplicate parameter \"a\""},
        {"a position beyond the parameter vector", kMaterials + "sequence s(a, a, b) { if (b) brush(T mat(A)) }",
         {"s", names({"b"}), {true}},
         "error: parameter \"b\" of sequence \"s\" has position 2, outside its parameter list of 2 (a parameter is "
         "declared twice)"},
        {"the names after a repeat keep their header positions", kMaterials + "sequence s(a, b, a) { if (b) brush(T "
                                                                              "mat(A)) }",
         {"s", names({"b"}), {true}}, "A"},
        {"a condition naming a repeated parameter", kMaterials + "sequence s(a, b, a) { if (a) brush(T mat(A)) }",
         {"s", names({"b"}), {true}}, "error: duplicate parameter \"a\""},
        {"or stops at the first group that holds", kMaterials + "sequence s(a) { if (a || q) brush(T mat(A)) }",
         {"s", names({"a"}), {true}}, "A"},
        {"or goes on when a group fails", kMaterials + "sequence s(a) { if (a || q) brush(T mat(A)) }",
         {"s", names({"a"}), {false}}, "error: unknown parameter \"q\" in sequence \"s\""},
        {"and stops at its first false term", kMaterials + "sequence s(a) { if (a && q) brush(T mat(A)) }",
         {"s", names({"a"}), {false}}, ""},
        {"a branch not taken is never read", kMaterials + "sequence s(a) { if (a) brush(T mat(nope)) else { if (q) "
                                                          "brush() } }",
         {"s", names({"a"}), {false}}, "error: unknown parameter \"q\" in sequence \"s\""},
        {"an unused sequence's faults", kMaterials + "sequence bad(a) { if (q) brush(T mat(nope) mUAdd(.5x)) } "
                                                     "sequence s() { brush(T mat(B)) }",
         {"s", {}, {}}, "B"},
        {"an earlier solid's fault before a later condition's",
         kMaterials + "sequence s() { brush(T mat(nope)) if (q) brush() }", {"s", {}, {}},
         "error: unknown material \"nope\" in sequence \"s\""},
        {"an earlier condition's fault before a later solid's",
         kMaterials + "sequence s() { brush(T mat(A)) if (q) brush() brush(T mat(nope)) }", {"s", {}, {}},
         "error: unknown parameter \"q\" in sequence \"s\""},
        {"the first faulty solid", kMaterials + "sequence s() { brush(T mUAdd(2.x)) brush(T mat(nope)) }",
         {"s", {}, {}}, "error: bad number \"2.\" in an axis sum of sequence \"s\""},
        {"the first faulty side", kMaterials + "sequence s() { brush(T mat(A) B mUAdd(1.e3 y) N mat(nope)) }",
         {"s", {}, {}}, "error: bad number \"1.e3\" in an axis sum of sequence \"s\""},
        {"every mat of a side before its shifts", kMaterials + "sequence s() { brush(T mUAdd(.5x) mat(nope)) }",
         {"s", {}, {}}, "error: unknown material \"nope\" in sequence \"s\""},
        {"a mat that a later mat replaces is still resolved",
         kMaterials + "sequence s() { brush(T mat(nope) mat(A)) }", {"s", {}, {}},
         "error: unknown material \"nope\" in sequence \"s\""},
        {"the u shift before the v shift", kMaterials + "sequence s() { brush(T mVAdd(.5x) mUAdd(2.x)) }",
         {"s", {}, {}}, "error: bad number \"2.\" in an axis sum of sequence \"s\""},
        {"the x component before the y component", kMaterials + "sequence s() { brush(T mUAdd(.5y + 2.x)) }",
         {"s", {}, {}}, "error: bad number \"2.\" in an axis sum of sequence \"s\""},
        {"the earlier shift before a later sum", kMaterials + "sequence s() { brush(T mUAdd(.5y) mUAdd(2.x)) }",
         {"s", {}, {}}, "error: bad number \".5\" in an axis sum of sequence \"s\""},
        {"a sum that mShift replaces is never computed",
         kMaterials + "sequence s() { brush(T mat(A) mUAdd(.5x) mShift(1, 1)) }", {"s", {}, {}}, "A"},
        {"a sum after mShift is", kMaterials + "sequence s() { brush(T mShift(1, 1) mUAdd(.5x)) }", {"s", {}, {}},
         "error: bad number \".5\" in an axis sum of sequence \"s\""},
        {"coefficients read without normalising", kMaterials + "sequence s() { brush(T mat(A) mUAdd(2 x + 0.5y + 1e3z "
                                                               "- 2.5E-1 x)) }",
         {"s", {}, {}}, "A"},
        {"a duplicate material in use", "material a = (\"A1\", 1, 1) material a = (\"A2\", 1, 1) material b = "
                                        "(\"B\", 1, 1) sequence s() { brush(T mat(b)) brush(T mat(a)) }",
         {"s", {}, {}}, "error: duplicate material \"a\""},
        {"the other materials stay usable", "material a = (\"A1\", 1, 1) material a = (\"A2\", 1, 1) material b = "
                                            "(\"B\", 1, 1) sequence s() { brush(T mat(b)) }",
         {"s", {}, {}}, "B"},
        {"a material declared after its use", "sequence s() { brush(T mat(late)) } material late = (\"L\", 1, 1)",
         {"s", {}, {}}, "L"},
        {"a zero wrap width fails in the writer", "material w = (\"W\", 0, 0) sequence s() { brush(T mat(w) "
                                                  "mUAdd(x)) }",
         {"s", {}, {}, {3, 0, 0}},
         "error: VMF: The number NaN for the key \"uaxis\" can't be written into a map: it isn't finite"},
    };
    for (const FaultCase& c : cases) {
        // Names the failing case, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solidNames(c.model, c.use), c.expected);
    }
}

// A faulty brush stays in the instance, carrying its fault, while a faulty condition ends the
// instance at that point, so the brush with B after if (q) never appears. hasElement(1) is true
// for the faulty brush, and hasElement(2) raises the condition's fault; raiseHeldFault raises the
// first fault held among the brushes.
TEST(LevelPartsFaults, ACutEndsTheInstanceWhereTheConditionStands) {
    const Collection collection =
        readLevelParts(fromUtf8(kMaterials + "sequence s() { brush(T mat(A)) brush(T mat(nope)) if (q) brush() "
                                             "brush(T mat(B)) }"));
    const Solids solids = instantiateSequence(prepareSequence(collection, U"s", {}), {}, {0, 0, 0});
    ASSERT_EQ(solids.brushes.size(), 2u);
    EXPECT_FALSE(solids.brushes[0].fault);
    ASSERT_TRUE(solids.brushes[1].fault);
    EXPECT_TRUE(solids.hasElement(1));
    EXPECT_EQ(fatalText([&] { solids.hasElement(2); }), "unknown parameter \"q\" in sequence \"s\"");
    EXPECT_EQ(fatalText([&] { raiseHeldFault(solids.brushes); }), "unknown material \"nope\" in sequence \"s\"");

    std::vector<vmf::Brush> list;
    appendSolids(list, solids);
    // The cut adds a third entry that carries the condition's fault, so the written list ends
    // where the condition stands.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::string(list[2].fault->what()), "unknown parameter \"q\" in sequence \"s\"");

    // An unknown sequence is held too, and its fault surfaces from hasElement(0); an empty
    // sequence simply has no element 0 and raises nothing.
    const Solids none = instantiateSequence(prepareSequence(collection, U"t", {}), {}, {0, 0, 0});
    EXPECT_EQ(fatalText([&] { none.hasElement(0); }), "unknown sequence \"t\"");
    const Solids empty = instantiateSequence(
        prepareSequence(readLevelParts(U"sequence e() {}"), U"e", {}), {}, {0, 0, 0});
    EXPECT_FALSE(empty.hasElement(0));
}

// Values are matched to argument names by position, and each name is then placed by its position
// in the header. Worked case: names b, b with values true, false leaves b false (the later value),
// with a and c false by default, so only !c holds and the output is "C".
TEST(LevelPartsBinding, ValuesGoToTheirArgumentNames) {
    const std::string model = kMaterials + "sequence s(a, b, c) { if (a) brush(T mat(A)) if (b) brush(T mat(B)) "
                                           "if (!c) brush(T mat(C)) }";
    const struct {
        const char* name;
        std::vector<std::u32string> arguments;
        std::vector<bool> values;
        const char* expected;
    } cases[] = {
        {"all parameters start false", {}, {}, "C"},
        {"fewer values than names", names({"a", "b"}), {true}, "A C"},
        {"surplus values are ignored", names({"a", "b"}), {true, true, true}, "A B C"},
        {"a repeated name takes the later value", names({"b", "b"}), {true, false}, "C"},
        {"positions come from the header, not the argument order", names({"c", "a"}), {true, true}, "A"},
        {"parameters without an argument stay false", names({"b"}), {true}, "B C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(solidNames(model, {"s", c.arguments, c.values}), c.expected);
    }
}

TEST(LevelPartsBinding, InstancesAreIndependent) {
    const Collection collection =
        readLevelParts(fromUtf8(kMaterials + "sequence s(a) { if (a) brush(T mat(A)) else brush(T mat(B)) }"));
    // One prepared sequence serves many instances, each with its own values and origin.
    const PreparedSequence prepared = prepareSequence(collection, U"s", names({"a"}));
    const Solids first = instantiateSequence(prepared, {true}, {0, 0, 0});
    const Solids second = instantiateSequence(prepared, {false}, {256, 0, 0});
    ASSERT_EQ(first.brushes.size(), 1u);
    ASSERT_EQ(second.brushes.size(), 1u);
    EXPECT_EQ(first.brushes[0].planes[0].visuals.materialName, "A");
    EXPECT_EQ(second.brushes[0].planes[0].visuals.materialName, "B");
    // The origin moves the start plane: 256 in x is the first point's x.
    EXPECT_EQ(second.brushes[0].planes[0].p0, (vmf::Vec3{256, 0, 0}));
    // An instance carries no editor data.
    EXPECT_FALSE(first.brushes[0].editor);
}

// else belongs to the innermost if without braces, and the instance lists brushes in file order.
TEST(LevelPartsContents, ExpandInFileOrderWithElseOnTheInnermostIf) {
    const std::string model = kMaterials +
                              "material P = (\"P\", 1, 1) material U = (\"U\", 1, 1)\n"
                              "sequence s(x, y) {\n"
                              "  brush(T mat(P))\n"
                              "  if (x) { brush(T mat(A)) } else { brush(T mat(B)) brush(T mat(C)) }\n"
                              "  if (x) if (y) brush(T mat(A)) else brush(T mat(B))\n"
                              "  if (y) {} else {}\n"
                              "  if (y) brush(T mat(C)) else if (x) brush(T mat(A)) else brush(T mat(B))\n"
                              "  brush(T mat(U))\n"
                              "}\n";
    EXPECT_EQ(solidNames(model, {"s", names({"x", "y"}), {false, false}}), "P B C B U");
    // Trace with x true, y false: P; A from the first if; B from the else of the nested if (y);
    // nothing from the empty blocks; A from else if (x); then U.
    EXPECT_EQ(solidNames(model, {"s", names({"x", "y"}), {true, false}}), "P A B A U");
    EXPECT_EQ(solidNames(model, {"s", names({"x", "y"}), {true, true}}), "P A A C U");
    EXPECT_EQ(solidNames(model, {"s", names({"x", "y"}), {false, true}}), "P B C C U");
    // A brush without planes is a solid without sides.
    EXPECT_EQ(written("sequence s() { brush() }", {"s", {}, {}}),
              "viewsettings{\r\n\"nGridSpacing\" \"16\"}\r\nworld{\r\n\"classname\" \"worldspawn\"\r\nsolid{}}\r\n");
}

// The text of the first side of an instance.
std::string firstSide(const std::string& model, const Use& use) {
    // Unlike written, this does not catch faults; it writes only the first plane of the first
    // brush, with showsSide.
    const Collection collection = readLevelParts(fromUtf8(model));
    const Solids solids =
        instantiateSequence(prepareSequence(collection, fromUtf8(use.sequence), use.arguments), use.values, use.origin);
    if (solids.brushes.empty() || solids.brushes[0].planes.empty()) {
        return "(no side)";
    }
    StringSink sink;
    vmf::showsSide(solids.brushes[0].planes[0], sink);
    return sink.text();
}

// Builds an expected side; uaxis and vaxis hold what follows the opening bracket: direction,
// shift, the closing bracket and the scale.
std::string side(const char* points, const char* material, const char* uaxis, const char* vaxis) {
    return std::string("\r\nside{\r\n\"plane\" \"") + points + "\"\r\n\"material\" \"" + material +
           "\"\r\n\"uaxis\" \"[" + uaxis + "\"\r\n\"vaxis\" \"[" + vaxis + "\"\r\n\"lightmapscale\" \"16\"}";
}

// Each case writes a one-brush sequence with the given side at an origin. The written points map a
// model point (x, y, z) to (x, -z, y), and p0 is an offset from the origin: p0(1, -2.5, +3) at the
// origin gives (1 -3 -2.5). With no mat the side uses the nodraw material, the scale is .25, and
// the axis sums wrap with width 1.
TEST(LevelPartsFold, DetailsShapeTheSideInFileOrder) {
    const std::string materials = "material m512 = (\"BRICK/M512\", 512, 64) material m256 = (\"TILE/M256\", 256, "
                                  "32)\n";
    const char* nodraw = "TOOLS/TOOLSNODRAW";
    const struct {
        const char* name;
        const char* side;
        vmf::Vec3 origin;
        std::string expected;
    } cases[] = {
        {"no details: the start plane at the origin", "T", {256, 0, 512},
         side("(256 -512 0) (256 -496 0) (272 -512 0)", nodraw, "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"every direction has its start plane", "W", {0, 0, 0},
         side("(0 0 0) (0 0 16) (0 -16 0)", nodraw, "0 -1 0 0] .25", "0 0 -1 0] .25")},
        {"the second p0 replaces the first", "T p0(1, 0, 0) p0(0, 2, -0)", {10, 0, 0},
         side("(10 0 2) (10 16 2) (26 0 2)", nodraw, "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"uv sets the edges as written", "T p0(0, 64, 0) uv((16, 0, 0), (0, 0, 16))", {0, 0, 0},
         side("(0 0 64) (0 -16 64) (16 0 64)", nodraw, "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"signs and integer literals", "T p0(1, -2.5, +3)", {0, 0, 0},
         side("(1 -3 -2.5) (1 13 -2.5) (17 -3 -2.5)", nodraw, "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"mat changes only the material", "T mat(m512)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", "BRICK/M512", "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"mUV as written, mScale and mShift replace", "T mUV((2, 0, 0), (0, 1, 0)) mScale(.5, 2.) mShift(1.e2, 0)",
         {0, 0, 0}, side("(0 0 0) (0 16 0) (16 0 0)", nodraw, "2 0 0 100] .5", "0 0 1 0] 2")},
        {"mUVRotB 90 on T", "T mUVRotB(90)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", nodraw, "0 0 1 0] .25", "0 -1 0 0] .25")},
        {"mUVRotH 90 on T", "T mUVRotH(90)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", nodraw, "0 1 0 0] .25", "1 0 0 0] .25")},
        {"mUVRotP 90 on W", "W mUVRotP(90)", {0, 0, 0},
         side("(0 0 0) (0 0 16) (0 -16 0)", nodraw, "0 0 -1 0] .25", "0 1 0 0] .25")},
        {"a full turn leaves the axes", "T mUVRotP(360)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", nodraw, "1 0 0 0] .25", "0 -1 0 0] .25")},
        {"45 degrees takes the general path", "T mUVRotB(45)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", nodraw, ".70710677 0 .70710677 0] .25", "0 -1 0 0] .25")},
        {"mUAdd wraps with 1.0 before any mat", "T mUAdd(x)", {100.25f, 0, 0},
         side("(100.25 0 0) (100.25 16 0) (116.25 0 0)", nodraw, "1 0 0 .25] .25", "0 -1 0 0] .25")},
        {"a negative shift wraps up", "T mShift(-0.25, 0) mUAdd(0 y)", {0, 0, 0},
         side("(0 0 0) (0 16 0) (16 0 0)", nodraw, "1 0 0 .75] .25", "0 -1 0 0] .25")},
        {"mShift then mUAdd adds to it", "T mat(m512) mShift(8, 8) mUAdd(x)", {256, 0, 0},
         side("(256 0 0) (256 16 0) (272 0 0)", "BRICK/M512", "1 0 0 264] .25", "0 -1 0 8] .25")},
        {"mUAdd then mShift replaces it", "T mat(m512) mUAdd(x) mShift(8, 8)", {256, 0, 0},
         side("(256 0 0) (256 16 0) (272 0 0)", "BRICK/M512", "1 0 0 8] .25", "0 -1 0 8] .25")},
        {"each mat's integers wrap the sums after it", "T mat(m512) mUAdd(x) mVAdd(x) mat(m256) mUAdd(x) mVAdd(x)",
         {300, 0, 0}, side("(300 0 0) (300 16 0) (316 0 0)", "TILE/M256", "1 0 0 88] .25", "0 -1 0 24] .25")},
        {"a whole multiple of the width only wraps", "T mat(m512) mShift(300, 0) mUAdd(2x)", {256, 0, 0},
         side("(256 0 0) (256 16 0) (272 0 0)", "BRICK/M512", "1 0 0 300] .25", "0 -1 0 0] .25")},
        {"the origin, not p0, enters the sum", "T p0(1000, 0, 0) mUAdd(x)", {0.5f, 0, 0},
         side("(1000.5 0 0) (1000.5 16 0) (1016.5 0 0)", nodraw, "1 0 0 .5] .25", "0 -1 0 0] .25")},
        // 0.1f * 100 + 0.1f * 256 rounded once is 35.600002; rounding each
        // step to 32 bits gives 35.6 and a shift of .5999985.
        {"the shift sum keeps a 64-bit significand", "T mUAdd(0.1x + 0.1y)", {100, 256, 0},
         side("(100 0 256) (100 16 256) (116 0 256)", nodraw, "1 0 0 .6000023] .25", "0 -1 0 0] .25")},
        {"axis sums add per axis, last term first", "T mUAdd(2y - 0.5z + x) mVAdd(x + x - 3x)", {0.25f, 0.125f, 0},
         side("(.25 0 .125) (.25 16 .125) (16.25 0 .125)", nodraw, "1 0 0 .5] .25", "0 -1 0 .75] .25")},
    };
    // Worked wrap from the "each mat's integers" case at x = 300: under m512, u = 300 mod 512 =
    // 300 and v = 300 mod 64 = 44; under m256, u = 600 mod 256 = 88 and v = 344 mod 32 = 24. A sum
    // is added to the shift already there and the total is wrapped by the current material; -0.25
    // wrapped by 1 gives .75.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstSide(materials + "sequence s() { brush(" + c.side + ") }", {"s", {}, {}, c.origin}),
                  c.expected);
    }
}

// Each number is read through mShift, and the u shift is checked together with its sign bit, so a
// negative zero is told apart from zero.
TEST(LevelPartsReading, NumbersAndMaterialTexts) {
    const struct {
        const char* name;
        const char* text;
        float value;
        bool negative;
    } numbers[] = {
        {"too large for a float", "1e39", std::numeric_limits<float>::infinity(), false},
        {"too small for a float", "1e-50", 0.0f, false},
        {"negative zero", "-0", 0.0f, true},
        {"a point without digits after it", "5.", 5.0f, false},
        {"a point without digits before it", "-.5", -0.5f, true},
        {"a point before the exponent", "1.e2", 100.0f, false},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.name);
        const Collection collection =
            readLevelParts(fromUtf8(std::string("sequence s() { brush(T mShift(") + c.text + ", 0)) }"));
        const Solids solids = instantiateSequence(prepareSequence(collection, U"s", {}), {}, {0, 0, 0});
        const float shift = solids.brushes.at(0).planes.at(0).visuals.uaxis.shift;
        EXPECT_EQ(shift, c.value);
        EXPECT_EQ(std::signbit(shift), c.negative);
    }

    // The material text holds the escapes \\, \" and \t and a non-ASCII letter, which is written
    // as UTF-8; the width and height are read past 32 bits. The sequence is named brush, with
    // parameters named if and x, and mUAdd(x) still means the x axis, so names, keywords and axes
    // do not clash.
    const Collection collection =
        readLevelParts(U"material x = (\"A\\\\B \\\"q\\\"\\t\u00e9\", 4294967297, 2147483648)\n"
                       U"sequence brush(if, x) { brush(T mat(x) mUAdd(x) mVAdd(x)) }");
    const Solids solids =
        instantiateSequence(prepareSequence(collection, U"brush", names({"if", "x"})), {}, {7.5f, 0, 0});
    const vmf::Plane& plane = solids.brushes.at(0).planes.at(0);
    EXPECT_EQ(plane.visuals.materialName, "A\\B \"q\"\t\xc3\xa9");
    // Widths 1 and -2147483648: the first wraps 7.5 to .5, the second gives
    // 7.5 - (-2^31) * floor(7.5 / -2^31) = 7.5 - 2^31, rounded.
    EXPECT_EQ(plane.visuals.uaxis.shift, 0.5f);
    EXPECT_EQ(plane.visuals.vaxis.shift, -2147483648.0f);
}

TEST(LevelPartsNesting, DeepIfBlocksNeedNoStack) {
    // Each level adds one if block, 3000 in all.
    constexpr int depth = 3000;
    std::string model = "material A = (\"A\", 1, 1) sequence s(a) {";
    for (int i = 0; i < depth; ++i) {
        model += "if(a){";
    }
    model += "brush(T mat(A))";
    for (int i = 0; i < depth; ++i) {
        model += "}";
    }
    model += "}";
    // The parser recurses once per rule; what comes after it must not.
    const auto root = std::make_unique<parsing::tarnwick::PartsTree>(parsing::tarnwick::parseParts(fromUtf8(model)));
    std::size_t solids = 0;
    // Reading the tree and instantiating the sequence run on a 256 KiB stack, which recursion once
    // per nesting level would overflow.
    testing::runOnSmallStack(256 * 1024, [&] {
        const Collection collection = detail::readCollection(*root);
        solids = instantiateSequence(prepareSequence(collection, U"s", names({"a"})), {true}, {0, 0, 0})
                     .brushes.size();
    });
    // a is true, so every level is taken and the single brush at the bottom is the only solid.
    EXPECT_EQ(solids, 1u);
}

} // namespace
} // namespace tarnwick::levelparts
