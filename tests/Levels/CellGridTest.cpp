/*
 * Tests that cellGridEntities builds a Game of Life grid as one timer entity followed by a block
 * of thirteen entities for each cell. The tests check it several ways: the exact writer text of a
 * one-cell grid, the kind of each property, the name of each slot, the connections within and
 * between cells, the map position of each entity, and where the tile and trigger solids go.
 * Helpers read names, origins and connections back out of the built entities, and cellEntity finds
 * a slot by its place in a cell's block. The list is produced lazily, so the wrap flags are read
 * when it is first walked.
 */
#include "Levels/CellGrid.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/TextSink.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "TestSupport.hpp"

namespace tarnwick::levels {
namespace {

using vmf::Brush;
using vmf::Entity;
using vmf::EntityProperty;

// One side at the cell's origin, with a material that tells tile and trigger apart.
Brush markerSolid(Vec3 at, const char* material) {
    // The side is the cell origin with two 16-unit offsets along x and z, so p0 records where the
    // cell origin was and only the material tells tiles from triggers.
    return Brush{{vmf::Plane{at, {16, 0, 0}, {0, 0, 16}, {material, {{-1, 0, 0}, 0.25f, 0}, {{0, 0, 1}, 0.25f, 0}}}}};
}

// Returns one marked brush per cell for tiles and for triggers, for tests where the written solids
// matter.
CellSolids markerSolids() {
    return CellSolids{[](Vec3 c) { return std::vector<Brush>{markerSolid(c, "GOL/TILE")}; },
                      [](Vec3 c) { return std::vector<Brush>{markerSolid(c, "TOOLS/TOOLSTRIGGER")}; }};
}

// Returns no brushes for either maker, so tile and trigger entities stay empty and tests can look
// only at names, links and origins.
CellSolids noSolids() {
    return CellSolids{[](Vec3) { return std::vector<Brush>{}; }, [](Vec3) { return std::vector<Brush>{}; }};
}

// The grid's entities with no solids in the tiles and triggers, made.
std::vector<Entity> plainGrid(int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap,
                              Vec3 gridOrigin, int32_t nameBase) {
    // elementsOf walks the produced list, and that walk is when the grid reads its wrap flags.
    return common::elementsOf(cellGridEntities(cellsW, cellsL, cellSize, wrap, gridOrigin, nameBase, noSolids()));
}

WrapAroundSource wrapping(bool x, bool z) {
    // A fixed flags source: however often it is called, it gives the same two flags.
    return [x, z] { return WrapAround{x, z}; };
}

// Each line as the writer starts it, with CR LF in front.
std::string entityLines(const std::vector<std::string>& lines) {
    // The writer starts every line with CR LF, so the expected text begins with CR LF and has none
    // at the end.
    std::string text;
    for (const std::string& line : lines) {
        text += "\r\n" + line;
    }
    return text;
}

std::string entitiesText(const std::vector<Entity>& entities) {
    // Writes each entity in list order into one string, the same text a map file would get.
    StringSink sink;
    for (const Entity& entity : entities) {
        vmf::showsEntity(entity, sink);
    }
    return sink.text();
}

// Returns only string-valued properties: a missing key and a key whose value has another kind both
// give nullptr.
const std::string* property(const Entity& entity, const std::string& key) {
    for (const EntityProperty& p : entity.properties) {
        if (vmf::eKey(p) == key) {
            if (const auto* s = std::get_if<vmf::EPString>(&p)) {
                return &s->eString;
            }
        }
    }
    return nullptr;
}

std::string targetname(const Entity& entity) {
    const std::string* name = property(entity, "targetname");
    // "(none)" marks an unnamed entity, so named and unnamed entities can be compared as plain
    // strings.
    return name != nullptr ? *name : "(none)";
}

// Takes the first property keyed "origin"; if there is none, the test records a failure and gets a
// default Vec3.
Vec3 origin(const Entity& entity) {
    for (const EntityProperty& p : entity.properties) {
        if (vmf::eKey(p) == "origin") {
            return vmf::eVec3(p);
        }
    }
    ADD_FAILURE() << "no origin";
    return {};
}

// The connections as "output>target,input,param", in list order.
std::vector<std::string> links(const Entity& entity) {
    // Every connection must also have no delay and fire any number of times (-1). The param stays
    // in the string even when it is empty, so a link without one ends in a comma.
    std::vector<std::string> out;
    for (const vmf::EConnection& c : entity.connections) {
        EXPECT_EQ(c.delay, 0.0f);
        EXPECT_EQ(c.times, -1);
        out.push_back(c.output + ">" + c.target + "," + c.input + "," + c.param);
    }
    return out;
}

// Builds a name in the grid's "t" plus number form; a negative number keeps its minus sign.
std::string slotName(int number) {
    std::string name = "t";
    name += std::to_string(number);
    return name;
}

// Position of each slot in a cell's list of thirteen entities.
enum Place { P0, P10, P1, P6, P7, P2, P3, P4, P5, P8, P9, P11, PTrigger };

// Skips the timer at index 0 and the 13-entity blocks of earlier cells, e.g. cell 4, P10 gives 1 +
// 52 + 1 = 54.
const Entity& cellEntity(const std::vector<Entity>& entities, int64_t cell, Place place) {
    return entities.at(static_cast<size_t>(1 + 13 * cell + place));
}

// The 1 x 1 grid of the smallest level: origin (127.5, 16, 127.5), cells of 1.
std::string expectedSingleCell(bool wrapped) {
    // Wrapped both ways, the single cell is each of its own eight neighbours, so T0 adds 1 to its
    // own T1 eight times. Unwrapped, T0 has no connections and its entity closes right after
    // StartDisabled.
    std::vector<std::string> t0Links;
    if (wrapped) {
        t0Links = {"connections{"};
        for (int i = 0; i < 8; ++i) {
            t0Links.push_back("\"OnTrigger\" \"t1,Add,1,0,-1\"");
        }
        // The last link also closes the connections block and the entity.
        t0Links.back() += "}}";
    }
    // X offsets and heights depend on the slot. With the cell origin at grid (127.5, 127.5), T0 is
    // at map x 135.5 (+8), T1 at 143.5 (+16) and T10 at 151.5 (+24). Every entity is at map y
    // -135.5, that is -(127.5 + 8). The writer lists each entity's connections in reverse list
    // order: the timer's list starts with the T1 reset, yet its text ends with it.
    std::vector<std::string> lines = {
        "entity{",
        "\"classname\" \"logic_timer\"",
        "\"origin\" \"135.5 -135.5 136\"",
        "\"RefireTime\" \"1\"",
        "connections{",
        "\"OnTimer\" \"t10,Trigger,,0,-1\"",
        "\"OnTimer\" \"t0,Trigger,,0,-1\"",
        "\"OnTimer\" \"t1,SetValue,0,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"135.5 -135.5 120\"",
        "\"targetname\" \"t0\"",
        wrapped ? "\"StartDisabled\" \"1\"" : "\"StartDisabled\" \"1\"}",
    };
    // Puts T0's connections, if there are any, between T0's properties and the next entity.
    lines.insert(lines.end(), t0Links.begin(), t0Links.end());
    const std::vector<std::string> rest = {
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"151.5 -135.5 120\"",
        "\"targetname\" \"t10\"",
        "connections{",
        "\"OnTrigger\" \"t4,Trigger,,0,-1\"",
        "\"OnTrigger\" \"t2,Trigger,,0,-1\"",
        "\"OnTrigger\" \"t1,GetValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"math_counter\"",
        "\"origin\" \"143.5 -135.5 104\"",
        "\"targetname\" \"t1\"",
        "connections{",
        "\"OnGetValue\" \"t7,SetValue,,0,-1\"",
        "\"OnGetValue\" \"t6,SetValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"math_counter\"",
        "\"origin\" \"135.5 -135.5 40\"",
        "\"targetname\" \"t6\"",
        "connections{",
        "\"OnGetValue\" \"t3,InValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"math_counter\"",
        "\"origin\" \"151.5 -135.5 40\"",
        "\"targetname\" \"t7\"",
        "connections{",
        "\"OnGetValue\" \"t5,InValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"135.5 -135.5 88\"",
        "\"targetname\" \"t2\"",
        "\"StartDisabled\" \"1\"",
        "connections{",
        "\"OnTrigger\" \"t6,GetValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_case\"",
        "\"origin\" \"135.5 -135.5 72\"",
        "\"targetname\" \"t3\"",
        "\"Case01\" \"0\"",
        "\"Case02\" \"1\"",
        "\"Case03\" \"2\"",
        "\"Case04\" \"3\"",
        "\"Case05\" \"4\"",
        "\"Case06\" \"5\"",
        "\"Case07\" \"6\"",
        "\"Case08\" \"7\"",
        "\"Case09\" \"8\"",
        "connections{",
        "\"OnCase09\" \"t9,Trigger,,0,-1\"",
        "\"OnCase08\" \"t9,Trigger,,0,-1\"",
        "\"OnCase07\" \"t9,Trigger,,0,-1\"",
        "\"OnCase06\" \"t9,Trigger,,0,-1\"",
        "\"OnCase05\" \"t9,Trigger,,0,-1\"",
        "\"OnCase04\" \"t8,Trigger,,0,-1\"",
        "\"OnCase03\" \"t8,Trigger,,0,-1\"",
        "\"OnCase02\" \"t9,Trigger,,0,-1\"",
        "\"OnCase01\" \"t9,Trigger,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"151.5 -135.5 88\"",
        "\"targetname\" \"t4\"",
        "connections{",
        "\"OnTrigger\" \"t7,GetValue,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_case\"",
        "\"origin\" \"151.5 -135.5 72\"",
        "\"targetname\" \"t5\"",
        "\"Case01\" \"0\"",
        "\"Case02\" \"1\"",
        "\"Case03\" \"2\"",
        "\"Case04\" \"3\"",
        "\"Case05\" \"4\"",
        "\"Case06\" \"5\"",
        "\"Case07\" \"6\"",
        "\"Case08\" \"7\"",
        "\"Case09\" \"8\"",
        "connections{",
        "\"OnCase09\" \"t9,Trigger,,0,-1\"",
        "\"OnCase08\" \"t9,Trigger,,0,-1\"",
        "\"OnCase07\" \"t9,Trigger,,0,-1\"",
        "\"OnCase06\" \"t9,Trigger,,0,-1\"",
        "\"OnCase05\" \"t9,Trigger,,0,-1\"",
        "\"OnCase04\" \"t8,Trigger,,0,-1\"",
        "\"OnCase03\" \"t9,Trigger,,0,-1\"",
        "\"OnCase02\" \"t9,Trigger,,0,-1\"",
        "\"OnCase01\" \"t9,Trigger,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"135.5 -135.5 56\"",
        "\"targetname\" \"t8\"",
        "connections{",
        "\"OnTrigger\" \"t11,Enable,,0,-1\"",
        "\"OnTrigger\" \"t4,Disable,,0,-1\"",
        "\"OnTrigger\" \"t2,Enable,,0,-1\"",
        "\"OnTrigger\" \"t0,Enable,,0,-1\"}}",
        "entity{",
        "\"classname\" \"logic_relay\"",
        "\"origin\" \"151.5 -135.5 56\"",
        "\"targetname\" \"t9\"",
        "connections{",
        "\"OnTrigger\" \"t11,Disable,,0,-1\"",
        "\"OnTrigger\" \"t4,Enable,,0,-1\"",
        "\"OnTrigger\" \"t2,Disable,,0,-1\"",
        "\"OnTrigger\" \"t0,Disable,,0,-1\"}}",
        "entity{",
        "\"classname\" \"func_brush\"",
        "\"targetname\" \"t11\"",
        "\"Solidity\" \"1\"",
        "\"disableshadows\" \"1\"",
        "\"StartDisabled\" \"1\"",
        "solid{",
        "side{",
        "\"plane\" \"(127.5 -127.5 16) (127.5 -143.5 16) (143.5 -127.5 16)\"",
        "\"material\" \"GOL/TILE\"",
        "\"uaxis\" \"[-1 0 0 0] .25\"",
        "\"vaxis\" \"[0 -1 0 0] .25\"",
        "\"lightmapscale\" \"16\"}}}",
        "entity{",
        "\"classname\" \"trigger_multiple\"",
        "\"wait\" \"0\"",
        "connections{",
        "\"OnStartTouch\" \"t8,Trigger,,0,-1\"}",
        "solid{",
        "side{",
        "\"plane\" \"(127.5 -127.5 16) (127.5 -143.5 16) (143.5 -127.5 16)\"",
        "\"material\" \"TOOLS/TOOLSTRIGGER\"",
        "\"uaxis\" \"[-1 0 0 0] .25\"",
        "\"vaxis\" \"[0 -1 0 0] .25\"",
        "\"lightmapscale\" \"16\"}}}",
    };
    // The sides are written in map axes: grid point (127.5, 16, 127.5) becomes (127.5, -127.5,
    // 16), and texture axis (0, 0, 1) becomes (0, -1, 0).
    lines.insert(lines.end(), rest.begin(), rest.end());
    return entityLines(lines);
}

TEST(CellGrid, WritesTheSingleCellGridByteForByte) {
    // The two wrap settings differ only in T0's connections.
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped both ways" : "not wrapped");
        const std::vector<Entity> entities = common::elementsOf(
            cellGridEntities(1, 1, 1.0f, wrapping(wrapped, wrapped), {127.5f, 16, 127.5f}, 0, markerSolids()));
        EXPECT_EQ(entitiesText(entities), expectedSingleCell(wrapped));
    }
}

// The text cannot tell an integer 1 from the text "1" or the float 1.0.
std::string kinds(const Entity& entity) {
    // Indexed by the property's variant index, so this order must match the order of the
    // alternatives of EntityProperty.
    static const char* const names[] = {"int", "float", "string", "vec4", "vec3"};
    std::string out;
    for (const EntityProperty& p : entity.properties) {
        out += (out.empty() ? "" : " ") + vmf::eKey(p) + ":" + names[p.index()];
    }
    return out;
}

TEST(CellGrid, GivesEveryPropertyItsKind) {
    // Every logic entity starts with these three properties.
    const std::string logic = "classname:string origin:vec3 targetname:string";
    std::string cases = logic;
    for (int k = 1; k <= 9; ++k) {
        cases += " Case0" + std::to_string(k) + ":string";
    }
    // One entry per entity in list order: the timer, P0, P10, P1, P6, P7, P2, P3, P4, P5, P8, P9,
    // the tile and the trigger. StartDisabled is an int on T0, T2 and the tile. RefireTime and
    // wait are floats, and the case values are strings.
    const std::vector<std::string> expected = {
        "classname:string origin:vec3 RefireTime:float",
        logic + " StartDisabled:int",
        logic,
        logic,
        logic,
        logic,
        logic + " StartDisabled:int",
        cases,
        logic,
        cases,
        logic,
        logic,
        "classname:string targetname:string Solidity:int disableshadows:int StartDisabled:int",
        "classname:string wait:float",
    };
    const std::vector<Entity> entities = plainGrid(1, 1, 1.0f, wrapping(true, true), {0, 0, 0}, 0);
    ASSERT_EQ(entities.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kinds(entities[i]), expected[i]);
        // No entity carries editor data.
        EXPECT_FALSE(entities[i].editor.has_value());
    }
}

TEST(CellGrid, NamesEverySlotOfA3By3Grid) {
    struct NameCase {
        int32_t ix;
        int32_t iz;
        Place place;
        const char* name;
    };
    // With name base 0, slot Tk of cell i in a grid of n cells is named t(k·n + i). For example,
    // cell (1, 0) has index 1, so its T9 is t(9·9 + 1) = t82, and T11 of (2, 2) is t(11·9 + 8) =
    // t107.
    const NameCase cases[] = {
        {0, 0, P0, "t0"},   {1, 0, P9, "t82"},  {2, 0, P1, "t11"},  {2, 0, P4, "t38"},  {0, 1, P6, "t57"},
        {1, 1, P2, "t22"},  {1, 1, P10, "t94"}, {2, 1, P3, "t32"},  {0, 2, P8, "t78"},  {1, 2, P5, "t52"},
        {2, 2, P7, "t71"},  {2, 2, P11, "t107"}, {0, 0, P11, "t99"}, {1, 2, P0, "t7"},
    };
    const std::vector<Entity> entities = plainGrid(3, 3, 64.0f, wrapping(false, false), {0, 16, 0}, 0);
    // One timer plus thirteen entities for each of the nine cells.
    ASSERT_EQ(entities.size(), 1u + 13u * 9u);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.ix << "," << c.iz << " place " << c.place);
        EXPECT_EQ(targetname(cellEntity(entities, c.ix + 3 * c.iz, c.place)), c.name);
    }

    // t0 to t107, each once; the timer and the triggers are unnamed.
    std::set<std::string> names;
    // A repeated name fails the insert, and the message shows which name it was.
    for (const Entity& entity : entities) {
        if (property(entity, "targetname") != nullptr) {
            EXPECT_TRUE(names.insert(targetname(entity)).second) << targetname(entity);
        }
    }
    std::set<std::string> all;
    // Twelve named slots times nine cells give exactly t0 to t107.
    for (int k = 0; k < 108; ++k) {
        all.insert(slotName(k));
    }
    EXPECT_EQ(names, all);
    EXPECT_EQ(targetname(entities[0]), "(none)");
    EXPECT_EQ(targetname(cellEntity(entities, 4, PTrigger)), "(none)");

    // The middle cell adds to T1 of its eight neighbours.
    EXPECT_EQ(links(cellEntity(entities, 4, P0)),
              (std::vector<std::string>{"OnTrigger>t12,Add,1", "OnTrigger>t14,Add,1", "OnTrigger>t9,Add,1",
                                        "OnTrigger>t10,Add,1", "OnTrigger>t11,Add,1", "OnTrigger>t15,Add,1",
                                        "OnTrigger>t16,Add,1", "OnTrigger>t17,Add,1"}));
}

TEST(CellGrid, WiresEachCellWithinItself) {
    // 3 x 2 cells, the last one: index 5, n = 6.
    const std::vector<Entity> entities = plainGrid(3, 2, 64.0f, wrapping(true, true), {0, 16, 0}, 0);
    ASSERT_EQ(entities.size(), 1u + 13u * 6u);
    struct WireCase {
        Place place;
        const char* name;
        std::vector<std::string> links;
    };
    // Names follow T(k) = t(6k + 5). T10 asks T1 for its count and triggers T2 and T4. T1 sends
    // the count to both T6 and T7. Whichever of T2 or T4 is enabled asks its counter to pass the
    // count on to its logic_case. T3 sends counts 2 and 3 to T8 and everything else to T9. T5
    // sends only 3 to T8. T8 enables T0, T2 and the tile T11 and disables T4; T9 does the reverse.
    // Touching the trigger fires T8.
    const WireCase cases[] = {
        {P0, "t5", {"OnTrigger>t10,Add,1", "OnTrigger>t9,Add,1", "OnTrigger>t7,Add,1", "OnTrigger>t8,Add,1",
                    "OnTrigger>t6,Add,1", "OnTrigger>t7,Add,1", "OnTrigger>t8,Add,1", "OnTrigger>t6,Add,1"}},
        {P10, "t65", {"OnTrigger>t11,GetValue,", "OnTrigger>t17,Trigger,", "OnTrigger>t29,Trigger,"}},
        {P1, "t11", {"OnGetValue>t41,SetValue,", "OnGetValue>t47,SetValue,"}},
        {P6, "t41", {"OnGetValue>t23,InValue,"}},
        {P7, "t47", {"OnGetValue>t35,InValue,"}},
        {P2, "t17", {"OnTrigger>t41,GetValue,"}},
        {P3, "t23", {"OnCase01>t59,Trigger,", "OnCase02>t59,Trigger,", "OnCase03>t53,Trigger,",
                     "OnCase04>t53,Trigger,", "OnCase05>t59,Trigger,", "OnCase06>t59,Trigger,",
                     "OnCase07>t59,Trigger,", "OnCase08>t59,Trigger,", "OnCase09>t59,Trigger,"}},
        {P4, "t29", {"OnTrigger>t47,GetValue,"}},
        {P5, "t35", {"OnCase01>t59,Trigger,", "OnCase02>t59,Trigger,", "OnCase03>t59,Trigger,",
                     "OnCase04>t53,Trigger,", "OnCase05>t59,Trigger,", "OnCase06>t59,Trigger,",
                     "OnCase07>t59,Trigger,", "OnCase08>t59,Trigger,", "OnCase09>t59,Trigger,"}},
        {P8, "t53", {"OnTrigger>t5,Enable,", "OnTrigger>t17,Enable,", "OnTrigger>t29,Disable,",
                     "OnTrigger>t71,Enable,"}},
        {P9, "t59", {"OnTrigger>t5,Disable,", "OnTrigger>t17,Disable,", "OnTrigger>t29,Enable,",
                     "OnTrigger>t71,Disable,"}},
        {P11, "t71", {}},
        {PTrigger, "(none)", {"OnStartTouch>t53,Trigger,"}},
    };
    // Cell 5 is (2, 1). In a wrapped 3 x 2 grid the rows before and after it are both row 0, which
    // is why T0 adds to t6, t7 and t8 twice each.
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity& entity = cellEntity(entities, 5, c.place);
        EXPECT_EQ(targetname(entity), c.name);
        EXPECT_EQ(links(entity), c.links);
    }
}

TEST(CellGrid, TimerResetsThenCountsThenEvaluatesEveryCell) {
    const std::vector<Entity> entities = plainGrid(3, 2, 64.0f, wrapping(false, false), {0, 16, 0}, 0);
    // The timer makes three passes over the six cells. First it resets each T1 (t6 to t11) to 0,
    // then it triggers each T0 (t0 to t5) so enabled cells add to their neighbours, and last it
    // triggers each T10 (t60 to t65) to evaluate.
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back("OnTimer>" + slotName(6 + i) + ",SetValue,0");
    }
    for (int i = 0; i < 6; ++i) {
        expected.push_back("OnTimer>" + slotName(i) + ",Trigger,");
    }
    for (int i = 0; i < 6; ++i) {
        expected.push_back("OnTimer>" + slotName(60 + i) + ",Trigger,");
    }
    EXPECT_EQ(links(entities[0]), expected);
}

TEST(CellGrid, CountsNamesFromTheFirstCounter) {
    // Name base 100 shifts every name, so with one cell slot Tk is t(100 + k). Wrapping along x
    // only makes the cell its own west and east neighbour, so T0 adds twice to its own T1, t101.
    const std::vector<Entity> entities = plainGrid(1, 1, 1.0f, wrapping(true, false), {0, 16, 0}, 100);
    const std::vector<std::string> expected = {"t100", "t110", "t101", "t106", "t107", "t102", "t103",
                                               "t104", "t105", "t108", "t109", "t111"};
    ASSERT_EQ(entities.size(), 14u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(targetname(entities[1 + i]), expected[i]);
    }
    EXPECT_EQ(links(entities[1]), (std::vector<std::string>{"OnTrigger>t101,Add,1", "OnTrigger>t101,Add,1"}));
    EXPECT_EQ(links(entities[0]).front(), "OnTimer>t101,SetValue,0");
}

TEST(CellGrid, PlacesEntitiesInMapAxes) {
    struct PlaceCase {
        const char* name;
        float cellSize;
        Vec3 gridOrigin;
        int32_t cellsW;
        int64_t cell;
        Place place;
        Vec3 expected;
    };
    const float third = 85.33333587646484375f; // nearest float to 256 / 3
    // Map x is grid x plus a per-slot offset: 8 for T0, T2, T3, T6 and T8; 16 for T1; 24 for T4,
    // T5, T7, T9 and T10. Map y is -(grid z + 8), and height is fixed per slot. For example, cell
    // (1, 1) of size 128 at origin (-160, 16, 32) puts T0 at x = -160 + 128 + 8 = -24 and y = -(32
    // + 128 + 8) = -168.
    const PlaceCase cases[] = {
        {"T8 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P8, {136, -8, 56}},
        {"T9 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P9, {152, -8, 56}},
        {"T8 of (0, 1)", 128.0f, {0, 16, 0}, 2, 2, P8, {8, -136, 56}},
        {"T2 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P2, {136, -8, 88}},
        {"T3 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P3, {136, -8, 72}},
        {"T4 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P4, {152, -8, 88}},
        {"T5 of (1, 0)", 128.0f, {0, 16, 0}, 2, 1, P5, {152, -8, 72}},
        {"T0 of (1, 1)", 128.0f, {-160, 16, 32}, 2, 3, P0, {-24, -168, 120}},
        {"T1 of (1, 1)", 128.0f, {-160, 16, 32}, 2, 3, P1, {-16, -168, 104}},
        {"T6 of (1, 1)", 128.0f, {-160, 16, 32}, 2, 3, P6, {-24, -168, 40}},
        {"T7 of (1, 1)", 128.0f, {-160, 16, 32}, 2, 3, P7, {-8, -168, 40}},
        {"T10 of (1, 1)", 128.0f, {-160, 16, 32}, 2, 3, P10, {-8, -168, 120}},
        // 0.1f + (6 * third + 8) rounds once to 520.10003662109375; rounding
        // the product first would give 520.0999755859375.
        {"T0 of (6, 6), rounded once", third, {0.1f, 16, 0.1f}, 7, 48, P0,
         {520.10003662109375f, -520.10003662109375f, 120}},
        {"T10 of (6, 6), rounded once", third, {0.1f, 16, 0.1f}, 7, 48, P10,
         {536.10003662109375f, -520.10003662109375f, 120}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Entity> entities =
            plainGrid(c.cellsW, c.cellsW, c.cellSize, wrapping(false, false), c.gridOrigin, 0);
        EXPECT_EQ(origin(cellEntity(entities, c.cell, c.place)), c.expected);
    }
    const std::vector<Entity> single = plainGrid(1, 1, 128.0f, wrapping(false, false), {0, 16, 0}, 0);
    // The timer sits 8 units in from the grid origin on both map axes, at height 136.
    EXPECT_EQ(origin(single[0]), (Vec3{8, -8, 136}));
}

TEST(CellGrid, PutsTileAndTriggerSolidsAtTheCellOrigin) {
    std::vector<Vec3> tiles;
    std::vector<Vec3> triggers;
    // Records every origin passed in, so the test can check the order of calls and that the tile
    // and trigger makers see the same points.
    const CellSolids solids{[&tiles](Vec3 c) {
                                tiles.push_back(c);
                                return std::vector<Brush>{markerSolid(c, "GOL/TILE"), markerSolid(c, "GOL/TILE2")};
                            },
                            [&triggers](Vec3 c) {
                                triggers.push_back(c);
                                return std::vector<Brush>{markerSolid(c, "TOOLS/TOOLSTRIGGER")};
                            }};
    const float third = 85.33333587646484375f;
    const std::vector<Entity> entities =
        common::elementsOf(cellGridEntities(7, 2, third, wrapping(false, false), {0.1f, 16, -32}, 0, solids));
    // Seven by two cells give fourteen calls to each maker, with matching origins in matching
    // order.
    ASSERT_EQ(tiles.size(), 14u);
    ASSERT_EQ(triggers, tiles);
    // Solid origins stay in grid axes: y is the grid origin's y, and x and z step by cellSize row
    // by row, so cell 7 is (0, 1).
    EXPECT_EQ(tiles[0], (Vec3{0.1f, 16, -32}));
    EXPECT_EQ(tiles[1], (Vec3{85.4333343505859375f, 16, -32}));
    // 0.1f + 6 * third, rounded once; the float product would give 512.0999755859375.
    EXPECT_EQ(tiles[6], (Vec3{512.10003662109375f, 16, -32}));
    // -32 + third rounds to the float shown here.
    EXPECT_EQ(tiles[7], (Vec3{0.1f, 16, 53.33333587646484375f}));
    for (int64_t cell = 0; cell < 14; ++cell) {
        SCOPED_TRACE(cell);
        const Entity& tile = cellEntity(entities, cell, P11);
        const Entity& trigger = cellEntity(entities, cell, PTrigger);
        ASSERT_EQ(tile.brushes.size(), 2u);
        EXPECT_EQ(tile.brushes[0].planes[0].visuals.materialName, "GOL/TILE");
        EXPECT_EQ(tile.brushes[1].planes[0].visuals.materialName, "GOL/TILE2");
        EXPECT_EQ(tile.brushes[0].planes[0].p0, tiles[static_cast<size_t>(cell)]);
        ASSERT_EQ(trigger.brushes.size(), 1u);
        EXPECT_EQ(trigger.brushes[0].planes[0].visuals.materialName, "TOOLS/TOOLSTRIGGER");
        // Places before P11 in the enum are the logic slots, and none of them carries a brush.
        for (int p = P0; p < P11; ++p) {
            EXPECT_TRUE(cellEntity(entities, cell, static_cast<Place>(p)).brushes.empty());
        }
    }
}

TEST(CellGrid, ReadsTheWrapFlagsOnceAtTheFirstCell) {
    int reads = 0;
    // Counts how often the grid reads its flags; only the x flag is set.
    const WrapAroundSource counted = [&reads] {
        ++reads;
        return WrapAround{true, false};
    };
    // Nothing is read before the entities are made.
    const common::ProducedList<Entity> grid = cellGridEntities(3, 3, 64.0f, counted, {0, 16, 0}, 0, noSolids());
    // Building the list reads nothing. Walking it reads the flags once for the whole grid, not
    // once per cell.
    EXPECT_EQ(reads, 0);
    const std::vector<Entity> entities = common::elementsOf(grid);
    EXPECT_EQ(reads, 1);
    // The flags reach every cell: the wrapped corner takes its west neighbour
    // from the last column.
    EXPECT_EQ(links(cellEntity(entities, 6, P0)).front(), "OnTrigger>t17,Add,1");

    reads = 0;
    // A grid with no cells (zero width here, negative length below) yields only the timer, with no
    // connections, and never reads the flags.
    const std::vector<Entity> empty = plainGrid(0, 3, 64.0f, counted, {0, 16, 0}, 0);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0].connections.empty());
    EXPECT_EQ(plainGrid(4, -1, 64.0f, counted, {0, 16, 0}, 0).size(), 1u);
    EXPECT_EQ(reads, 0);

    // A source that fails the way a config lookup fails on a missing key. The grid passes the
    // FatalError on with its text unchanged.
    const WrapAroundSource missing = []() -> WrapAround {
        throw FatalError("ConfigFile: Couldn't find an entry for the key \"life.wrapAroundX\"");
    };
    EXPECT_EQ(fatalText([&] { plainGrid(1, 1, 1.0f, missing, {0, 16, 0}, 0); }),
              "ConfigFile: Couldn't find an entry for the key \"life.wrapAroundX\"");
}

TEST(CellGrid, RefusesNamesBeyond32Bits) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    // The highest name in a one-cell grid is T11's, base + 11, so base top - 11 makes it exactly
    // the largest int32_t.
    const std::vector<Entity> highest = plainGrid(1, 1, 1.0f, wrapping(false, false), {0, 16, 0}, top - 11);
    EXPECT_EQ(targetname(cellEntity(highest, 0, P11)), "t2147483647");

    int reads = 0;
    const WrapAroundSource counted = [&reads] {
        ++reads;
        return WrapAround{false, false};
    };
    // One more would push T11's name past 32 bits, so the grid refuses with the size message
    // before it reads any flags.
    EXPECT_EQ(fatalText([&] { plainGrid(1, 1, 1.0f, counted, {0, 16, 0}, top - 10); }),
              "Game of life level of 1 x 1 cells of size 1.0 is too large: its tile counts, tile coordinates, cell "
              "count and entity names must fit 32-bit integers.");
    EXPECT_EQ(reads, 0);
    // A negative name base is accepted and its names are written with a minus sign.
    const std::vector<Entity> negative = plainGrid(1, 1, 1.0f, wrapping(false, false), {0, 16, 0}, -5);
    EXPECT_EQ(targetname(cellEntity(negative, 0, P0)), "t-5");
}

} // namespace
} // namespace tarnwick::levels
