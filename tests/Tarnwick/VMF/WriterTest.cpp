/*
 * Tests the streaming map writer: exact text for hand-built worlds, the size of the pieces it
 * hands a sink and the memory it holds, the exact messages of its refusals, which fault it raises
 * first, and that lists produced on demand write like held ones. Random worlds, clean and then
 * spoiled with one to three faults, are written by both this writer and the string-built oracle,
 * and the two must give the same bytes or the same first error. PieceSink and CountingSink record
 * how the output was split; RandomWorlds draws the worlds and spoil plants the faults.
 */
#include "Tarnwick/VMF/Writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Common/FatalError.hpp"
#include "Support/AllocationProbe.hpp"
#include "Support/Listed.hpp"
#include "Tarnwick/VMF/WriterOracle.hpp"
#include "TestSupport.hpp"

namespace tarnwick::vmf {
namespace {

// Lines joined as the map file holds them: each ends with CR LF.
std::string crlfLines(std::initializer_list<const char*> lines) {
    // The last line gets its CR LF too, matching the line break the writer puts after the final
    // block.
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

using testing::ListedWorld;

std::string worldText(const World& world) {
    StringSink sink;
    showsWorld(world, sink);
    return sink.text();
}

// Listed worlds go through testing::worldOf, the same conversion the oracle comparisons use for
// the streaming writer.
std::string worldText(const ListedWorld& world) {
    return worldText(testing::worldOf(world));
}

Plane side(Vec3 p0, Vec3 v1, Vec3 v2, std::string material, TextureAxis u, TextureAxis v) {
    return Plane{p0, v1, v2, Visuals{std::move(material), u, v}};
}

TEST(VmfWriter, WritesTheWorkedExample) {
    // One world solid with an editor, one entity with four property kinds and two connections, and
    // one group.
    const World world{
        {Brush{{side({64, 8, -32}, {0, 0, 16}, {16, 0, 0}, "TOOLS/TOOLSNODRAW", {{1, 0, 0}, 0.25f, 8},
                     {{0, -1, 0}, 0.5f, -0.5f})},
               Editor{7}}},
        {Entity{{EPString{"classname", "logic_relay"}, EPString{"targetname", "t0"}, EPVec3{"origin", {8, -4.5f, 0.25f}},
                 EPInt{"StartDisabled", -3}, EPFloat{"wait", 0.5f}},
                {EConnection{"OnTrigger", "t1", "Enable", "", 0, -1}, EConnection{"OnTrigger", "t2", "Trigger", "", 1.5f, 1}},
                {}}},
        {Group{7}},
    };
    // p0 {64, 8, -32} turns to (64 32 8); adding v2 {16, 0, 0} before turning gives (80 32 8),
    // adding v1 gives (64 16 8). The turned -0 in the uaxis direction prints as 0, and the two
    // connections come out in reverse order.
    EXPECT_EQ(worldText(world), crlfLines({
                                    "viewsettings{",
                                    "\"nGridSpacing\" \"16\"}",
                                    "world{",
                                    "\"classname\" \"worldspawn\"",
                                    "solid{",
                                    "side{",
                                    "\"plane\" \"(64 32 8) (80 32 8) (64 16 8)\"",
                                    "\"material\" \"TOOLS/TOOLSNODRAW\"",
                                    "\"uaxis\" \"[1 0 0 8] .25\"",
                                    "\"vaxis\" \"[0 0 -1 -.5] .5\"",
                                    "\"lightmapscale\" \"16\"}",
                                    "editor{",
                                    "\"groupid\" \"7\"}}",
                                    "group{",
                                    "\"id\" \"7\"}}",
                                    "entity{",
                                    "\"classname\" \"logic_relay\"",
                                    "\"targetname\" \"t0\"",
                                    "\"origin\" \"8 -4.5 .25\"",
                                    "\"StartDisabled\" \"-3\"",
                                    "\"wait\" \".5\"",
                                    "connections{",
                                    "\"OnTrigger\" \"t2,Trigger,,1.5,1\"",
                                    "\"OnTrigger\" \"t1,Enable,,0,-1\"}}",
                                }));
}

// Every block kind once: world solids with and without an editor, groups
// (one with an `extra` that must not show), an entity with every property
// kind, three connections, a solid and an editor, an empty entity, and
// texts passed through as UTF-8.
World everyBlockKind() {
    const float big = 16777216.0f; // 2^24: adding 1 in 32-bit floats leaves it unchanged
    // First side: p0 {1, 2, 3} turns to (1 -3 2) and the shift 0.05 prints as 5.0e-2. Second side:
    // p0 + v2 is {2^24 + 1, -0, 0}, which rounds back to 2^24, so the middle point reads
    // (1.6777216e7 0 0).
    Brush plainSolid{{
        side({1, 2, 3}, {0, 0, 16}, {16, 0, 0}, "BRICK/WALL01", {{1, 0, 0}, 0.25f, 0.05f}, {{0, 0, 1}, 0.25f, -0.0f}),
        side({big, -0.0f, 5}, {0, 1.5f, 0}, {1, 0, -5}, "TOOLS/TOOLSNODRAW", {{0, -1, 0}, 0.5f, 8},
             {{0, 0, -1}, 2, -0.5f}),
    }};
    // A start plane with an editor: the editor block follows the sides inside the solid block.
    Brush groupedSolid{{nodrawPlaneT()}, Editor{3}};
    // Values that exercise the number text: the least int32, -0 written as 0, 1e7 in exponent
    // form, and a Vec4 written without the axis turn.
    Entity counter{
        {EPString{"classname", "math_counter"}, EPInt{"min", std::numeric_limits<int32_t>::min()},
         EPFloat{"startvalue", -0.0f}, EPFloat{"max", 1e7f}, EPVec4{"rendercolor", {255, 128, 0.25f, -1}},
         EPVec3{"origin", {1, 2, 3}}},
        {EConnection{"OnHitMax", "t1", "Enable", "", 0, -1}, EConnection{"OnHitMin", "t2", "SetValue", "5", 2.5f, 1},
         EConnection{"OnGetValue", "t3", "InValue", "", 0.1f, 0}},
        {Brush{{nodrawPlaneN()}}},
        Editor{12},
    };
    // The message literal is split so the letter after the last \x escape is not read as one more
    // hex digit; the empty value still writes its pair of quotes.
    Entity start{{EPString{"classname", "info_player_start"}, EPString{"targetname", ""},
                  EPString{"message", "Gr\xC3\xBC\xC3\x9F" "e"}},
                 {},
                 {}};
    // The second field of group 12 does not appear in the text, and Entity{} writes as entity{}.
    return World{{plainSolid, groupedSolid}, {counter, Entity{}, start}, {Group{3}, Group{12, "unused"}}};
}

TEST(VmfWriter, WritesEveryBlockKindByteForByte) {
    EXPECT_EQ(worldText(everyBlockKind()),
              crlfLines({
                  "viewsettings{",
                  "\"nGridSpacing\" \"16\"}",
                  "world{",
                  "\"classname\" \"worldspawn\"",
                  "solid{",
                  "side{",
                  "\"plane\" \"(1 -3 2) (17 -3 2) (1 -19 2)\"",
                  "\"material\" \"BRICK/WALL01\"",
                  "\"uaxis\" \"[1 0 0 5.0e-2] .25\"",
                  "\"vaxis\" \"[0 -1 0 0] .25\"",
                  "\"lightmapscale\" \"16\"}",
                  "side{",
                  "\"plane\" \"(1.6777216e7 -5 0) (1.6777216e7 0 0) (1.6777216e7 -5 1.5)\"",
                  "\"material\" \"TOOLS/TOOLSNODRAW\"",
                  "\"uaxis\" \"[0 0 -1 8] .5\"",
                  "\"vaxis\" \"[0 1 0 -.5] 2\"",
                  "\"lightmapscale\" \"16\"}}",
                  "solid{",
                  "side{",
                  "\"plane\" \"(0 0 0) (0 16 0) (16 0 0)\"",
                  "\"material\" \"TOOLS/TOOLSNODRAW\"",
                  "\"uaxis\" \"[1 0 0 0] .25\"",
                  "\"vaxis\" \"[0 -1 0 0] .25\"",
                  "\"lightmapscale\" \"16\"}",
                  "editor{",
                  "\"groupid\" \"3\"}}",
                  "group{",
                  "\"id\" \"3\"}",
                  "group{",
                  "\"id\" \"12\"}}",
                  "entity{",
                  "\"classname\" \"math_counter\"",
                  "\"min\" \"-2147483648\"",
                  "\"startvalue\" \"0\"",
                  "\"max\" \"1.0e7\"",
                  "\"rendercolor\" \"255 128 .25 -1\"",
                  "\"origin\" \"1 2 3\"",
                  "connections{",
                  "\"OnGetValue\" \"t3,InValue,,.1,0\"",
                  "\"OnHitMin\" \"t2,SetValue,5,2.5,1\"",
                  "\"OnHitMax\" \"t1,Enable,,0,-1\"}",
                  "solid{",
                  "side{",
                  "\"plane\" \"(0 0 0) (0 0 -16) (16 0 0)\"",
                  "\"material\" \"TOOLS/TOOLSNODRAW\"",
                  "\"uaxis\" \"[-1 0 0 0] .25\"",
                  "\"vaxis\" \"[0 0 -1 0] .25\"",
                  "\"lightmapscale\" \"16\"}}",
                  "editor{",
                  "\"groupid\" \"12\"}}",
                  "entity{}",
                  "entity{",
                  "\"classname\" \"info_player_start\"",
                  "\"targetname\" \"\"",
                  "\"message\" \"Gr\xC3\xBC\xC3\x9F" "e\"}",
              }));
}

// An empty world still writes the view settings and worldspawn; showsEntity and showsSolid each
// write a lone block that starts with its own CR LF.
TEST(VmfWriter, EmptyBlocksWriteOnlyTheirFrame) {
    EXPECT_EQ(worldText(World{}), crlfLines({
                                      "viewsettings{",
                                      "\"nGridSpacing\" \"16\"}",
                                      "world{",
                                      "\"classname\" \"worldspawn\"}",
                                  }));
    StringSink entity;
    showsEntity(Entity{}, entity);
    EXPECT_EQ(entity.text(), "\r\nentity{}");
    StringSink solid;
    showsSolid(Brush{}, solid);
    EXPECT_EQ(solid.text(), "\r\nsolid{}");
}

// Records each piece the writer hands over.
class PieceSink final : public TextSink {
public:
    // Appends each piece and tracks the count and the largest size, so a test can check both the
    // text and how it was split.
    void put(std::string_view utf8) override {
        text.append(utf8);
        largestPiece = std::max(largestPiece, utf8.size());
        ++pieces;
    }
    std::string text;
    size_t largestPiece = 0;
    size_t pieces = 0;
};

// 2000 six-sided solids make over 1.5 MB of text, which must match worldText and arrive in more
// than 20 pieces, none larger than 70000 bytes.
TEST(VmfWriter, StreamsALargeMapInBoundedPieces) {
    ListedWorld world;
    for (int i = 0; i < 2000; ++i) {
        world.brushes.push_back(Brush{{nodrawPlaneB(), nodrawPlaneT(), nodrawPlaneW(), nodrawPlaneE(), nodrawPlaneN(),
                                       nodrawPlaneS()}});
    }
    PieceSink sink;
    showsWorld(testing::worldOf(world), sink);
    EXPECT_EQ(sink.text, worldText(world));
    EXPECT_GT(sink.text.size(), size_t{1500000});
    EXPECT_GT(sink.pieces, size_t{20});
    EXPECT_LE(sink.largestPiece, size_t{70000});
}

// A named way to spoil the spoilable world, with the exact message the writer must raise for it.
struct Refusal {
    const char* name;
    std::function<void(ListedWorld&)> spoil;
    const char* message;
};

// A world with one of everything, for the refusal cases to spoil.
ListedWorld spoilable() {
    // Property indexes 0 to 3 are classname, wait, origin and rendercolor, which the refusal cases
    // replace by index; the solid's one side is nodrawPlaneS.
    return ListedWorld{{Brush{{nodrawPlaneS()}}},
                 {Entity{{EPString{"classname", "logic_relay"}, EPFloat{"wait", 0}, EPVec3{"origin", {0, 0, 0}},
                          EPVec4{"rendercolor", {0, 0, 0, 0}}},
                         {EConnection{"OnTrigger", "t1", "Trigger", "", 0, -1}},
                         {}}},
                 {}};
}

Plane& firstSide(ListedWorld& world) {
    return world.brushes[0].planes[0];
}

EntityProperty& property(ListedWorld& world, size_t index) {
    return world.entities[0].properties[index];
}

// Changes the first entity's connection.
void respoke(ListedWorld& world, const std::function<void(EConnection&)>& change) {
    // The connections are read out through testing::connectionsOf, changed as a vector and
    // assigned back whole rather than edited inside the entity.
    std::vector<EConnection> connections = testing::connectionsOf(world.entities[0]);
    change(connections[0]);
    world.entities[0].connections = std::move(connections);
}

void expectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ListedWorld world = spoilable();
        // The unspoiled world must write without error first, so any error afterwards comes from
        // the spoil alone.
        ASSERT_NO_THROW(worldText(world));
        c.spoil(world);
        try {
            worldText(world);
            ADD_FAILURE() << "no error";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(VmfWriter, RefusesTextsThatWouldBreakTheMap) {
    // In the expected messages CR and LF appear as backslash-r and backslash-n, while a double
    // quote is shown unchanged.
    const std::string tail = "\" can't be written into a map: it holds a double quote, a carriage return or a line feed";
    const std::string material = "VMF: The text \"BRICK\"/WALL" + tail;
    const std::string key = "VMF: The text \"class\\r\\nname" + tail;
    const std::string value = "VMF: The text \"say \"hi" + tail;
    const std::string output = "VMF: The text \"On\\nTrigger" + tail;
    const std::string target = "VMF: The text \"t\"1" + tail;
    const std::string input = "VMF: The text \"Trig\\rger" + tail;
    const std::string param = "VMF: The text \"5\"" + tail;
    expectRefusals({
        {"material", [](ListedWorld& w) { firstSide(w).visuals.materialName = "BRICK\"/WALL"; }, material.c_str()},
        {"key", [](ListedWorld& w) { property(w, 0) = EPString{"class\r\nname", "logic_relay"}; }, key.c_str()},
        {"string value", [](ListedWorld& w) { property(w, 0) = EPString{"classname", "say \"hi"}; }, value.c_str()},
        {"output", [](ListedWorld& w) { respoke(w, [](EConnection& c) { c.output = "On\nTrigger"; }); }, output.c_str()},
        {"target", [](ListedWorld& w) { respoke(w, [](EConnection& c) { c.target = "t\"1"; }); }, target.c_str()},
        {"input", [](ListedWorld& w) { respoke(w, [](EConnection& c) { c.input = "Trig\rger"; }); }, input.c_str()},
        {"param", [](ListedWorld& w) { respoke(w, [](EConnection& c) { c.param = "5\""; }); }, param.c_str()},
    });
}

TEST(VmfWriter, RefusesNumbersThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The sign in each message follows the turned value: a vaxis direction whose third part is inf
    // turns into a second map part of -inf, hence -Infinity; the delay is reported under the
    // output name OnTrigger.
    expectRefusals({
        {"side point", [nan](ListedWorld& w) { firstSide(w).p0[0] = nan; },
         "VMF: The number NaN for the key \"plane\" can't be written into a map: it isn't finite"},
        {"point sum overflows",
         [](ListedWorld& w) {
             // Neither 3e38 overflows alone, so p0 writes; p0 + v2 holds 6e38 in its second part,
             // infinite in float, and after the turn it is the third number, Infinity.
             firstSide(w).p0[1] = 3e38f;
             firstSide(w).v2[1] = 3e38f;
         },
         "VMF: The number Infinity for the key \"plane\" can't be written into a map: it isn't finite"},
        {"uaxis shift", [nan](ListedWorld& w) { firstSide(w).visuals.uaxis.shift = nan; },
         "VMF: The number NaN for the key \"uaxis\" can't be written into a map: it isn't finite"},
        {"vaxis scale", [inf](ListedWorld& w) { firstSide(w).visuals.vaxis.scale = -inf; },
         "VMF: The number -Infinity for the key \"vaxis\" can't be written into a map: it isn't finite"},
        {"vaxis direction", [inf](ListedWorld& w) { firstSide(w).visuals.vaxis.direction[2] = inf; },
         "VMF: The number -Infinity for the key \"vaxis\" can't be written into a map: it isn't finite"},
        {"float property", [nan](ListedWorld& w) { property(w, 1) = EPFloat{"wait", nan}; },
         "VMF: The number NaN for the key \"wait\" can't be written into a map: it isn't finite"},
        {"vec3 property", [inf](ListedWorld& w) { property(w, 2) = EPVec3{"origin", {0, inf, 0}}; },
         "VMF: The number Infinity for the key \"origin\" can't be written into a map: it isn't finite"},
        {"vec4 property", [nan](ListedWorld& w) { property(w, 3) = EPVec4{"rendercolor", {0, 0, 0, nan}}; },
         "VMF: The number NaN for the key \"rendercolor\" can't be written into a map: it isn't finite"},
        {"connection delay", [inf](ListedWorld& w) { respoke(w, [inf](EConnection& c) { c.delay = inf; }); },
         "VMF: The number Infinity for the key \"OnTrigger\" can't be written into a map: it isn't finite"},
    });
}

TEST(VmfWriter, RaisesTheFirstHeldFaultItReaches) {
    // Each fault is a shared FatalError held by a solid; the writer raises it when it reaches that
    // solid.
    const auto fault = [](const char* text) { return std::make_shared<const FatalError>(text); };
    ListedWorld world = spoilable();
    world.entities[0].brushes.push_back(Brush{{nodrawPlaneB()}, std::nullopt, fault("entity solid")});
    EXPECT_EQ(fatalText([&] { worldText(world); }), "entity solid");
    // World solids are written before any entity.
    world.brushes.push_back(Brush{{}, Editor{0}, fault("world solid")});
    // Of the two faulted world solids the first in the list wins, though neither has any sides.
    world.brushes.push_back(Brush{{}, std::nullopt, fault("later world solid")});
    EXPECT_EQ(fatalText([&] { worldText(world); }), "world solid");
}

// The same world with every long list made as the writer walks it: the
// solids, groups and entities by walks, the connections by their index.
World madeOnDemand(const ListedWorld& listed) {
    // Connections become an IndexedList that copies each one out of a captured vector by its
    // index.
    std::vector<Entity> entities;
    for (const Entity& held : listed.entities) {
        Entity entity = held;
        const std::vector<EConnection> connections = testing::connectionsOf(held);
        entity.connections = common::IndexedList<EConnection>(
            connections.size(), [connections](std::size_t i) { return connections[i]; });
        entities.push_back(std::move(entity));
    }
    // Wraps a vector in a ProducedList whose visit walks a captured copy in order; the element
    // type is read from the vector's value_type.
    const auto walk = [](auto elements) {
        using Element = typename decltype(elements)::value_type;
        return common::ProducedList<Element>(
            [elements](const typename common::ProducedList<Element>::Visit& visit) {
                for (const Element& element : elements) {
                    visit(element);
                }
            });
    };
    return World{walk(listed.brushes), walk(entities), walk(listed.groups)};
}

TEST(VmfWriter, WritesListsMadeOnDemandAsHeldOnes) {
    const ListedWorld world{{Brush{{nodrawPlaneB()}, Editor{4}}, Brush{{nodrawPlaneS()}}},
                            {Entity{{EPString{"classname", "logic_relay"}},
                                    {EConnection{"OnTrigger", "t1", "Enable", "", 0, -1},
                                     EConnection{"OnTrigger", "t2", "Trigger", "x", 1.5f, 1}},
                                    {Brush{{nodrawPlaneT()}}}},
                             Entity{}},
                            {Group{4}, Group{5}}};
    // Every list kind, connections by index included, must give the same text whether held or
    // produced.
    EXPECT_EQ(worldText(madeOnDemand(world)), worldText(world));
}

// An element that cannot be made ends the text where it would have stood;
// the sink has had the full pieces before it.
TEST(VmfWriter, StopsWhereAnElementCannotBeMade) {
    // The produced solids visit 1000 two-sided solids and then throw, so the entity list after
    // them is never reached.
    const World world{
        common::ProducedList<Brush>([](const common::ProducedList<Brush>::Visit& visit) {
            for (int i = 0; i < 1000; ++i) {
                visit(Brush{{nodrawPlaneB(), nodrawPlaneT()}});
            }
            throw FatalError("solid 1000");
        }),
        {Entity{{EPString{"classname", "never written"}}, {}, {}}},
        {}};
    StringSink sink;
    EXPECT_EQ(fatalText([&] { showsWorld(world, sink); }), "solid 1000");
    // The sink must hold the header and at least one full 64 KiB piece, but nothing from the
    // entity.
    EXPECT_EQ(sink.text().rfind("viewsettings{\r\n", 0), 0u);
    EXPECT_GE(sink.text().size(), std::size_t{65536});
    EXPECT_EQ(sink.text().find("never written"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The streaming writer against the first, string-built one kept as an oracle,
// on random worlds.

// Draws the parts of random worlds. Numbers come from every branch of the
// number text, and repeat (as map numbers do) from a pool per world.
class RandomWorlds {
public:
    // One mt19937 drives every draw, so a seed fixes the whole sequence of worlds.
    explicit RandomWorlds(uint32_t seed) : random_(seed) {}

    ListedWorld world(int solids) {
        // Each world gets a fresh pool of 1 to 600 numbers that number() draws from three times in
        // four; number() needs a filled pool, which world() builds first.
        pool_.clear();
        const int poolSize = 1 + below(600);
        for (int i = 0; i < poolSize; ++i) {
            pool_.push_back(freshNumber());
        }
        ListedWorld world;
        for (int i = 0; i < solids; ++i) {
            world.brushes.push_back(brush());
        }
        // Groups: one world in four gets up to 39, the rest up to 3; entities: up to 11.
        for (int i = below(4) == 0 ? below(40) : below(4); i > 0; --i) {
            world.groups.push_back(Group{integer(), below(2) == 0 ? std::nullopt : std::optional<std::string>(text())});
        }
        for (int i = below(12); i > 0; --i) {
            world.entities.push_back(entity());
        }
        return world;
    }

    // A draw from 0 to n - 1; n must be positive.
    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    float number() {
        return below(4) == 0 ? freshNumber() : pool_[static_cast<std::size_t>(below(static_cast<int>(pool_.size())))];
    }

    // Three draws in eight take a known name, one a run of one letter, the rest printable ASCII
    // with any quote turned into an apostrophe; none holds a quote, CR or LF, so unspoiled worlds
    // are never refused.
    std::string text() {
        static const char* const known[] = {"TOOLS/TOOLSNODRAW", "BRICK/BRICKWALL031D", "DEV/DEV_MEASUREGENERIC01B",
                                            "Gr\u00FC\u00DFe", "\u6C34/\U0001F30A", ""};
        switch (below(8)) {
        case 0:
        case 1:
        case 2:
            return known[below(6)];
        case 3: {
            // Now and then longer than a whole piece of output.
            const int length = below(40) == 0 ? 70000 + below(140000) : below(9);
            return std::string(static_cast<std::size_t>(length), static_cast<char>('a' + below(26)));
        }
        default: {
            std::string out;
            for (int i = below(40); i > 0; --i) {
                char c = static_cast<char>(' ' + below(95)); // printable ASCII, no line breaks
                out.push_back(c == '"' ? '\'' : c);
            }
            return out;
        }
        }
    }

private:
    // Ten cases, with the sign drawn up front though cases 1 and 2 do not use it: signed zero,
    // small integers, multiples of 16, exact binary fractions, values within 40 steps of edge
    // values, raw bit patterns, near-decimals, exponent forms, values from 1e7 up, and small
    // numbers over 1, 2, 4 or 8.
    float freshNumber() {
        const float sign = below(2) == 0 ? 1.0f : -1.0f;
        switch (below(10)) {
        case 0:
            return sign * 0.0f;
        case 1:
            return static_cast<float>(below(41) - 20);
        case 2:
            return static_cast<float>(below(4097) - 2048) * 16.0f;
        case 3: { // short and long binary fractions, below 2^24
            // An integer of 1 to 24 low bits scaled by 2^0 to 2^-12 stays exact in a float's
            // 24-bit significand.
            const uint32_t mask = (1u << (1 + below(24))) - 1;
            const int places = below(13);
            return sign * std::ldexp(static_cast<float>(random_() & mask), -places);
        }
        case 4: { // around the edges of the fixed layout and of exact integers
            static const float edges[] = {0.1f, 1.0e7f, 16777216.0f, 1.0f, 0.125f, 1000.0f};
            const uint32_t bits = std::bit_cast<uint32_t>(edges[below(6)]);
            // Stepping the bit pattern by -40 to +40 moves through neighbouring floats; the sign
            // is applied after.
            return sign * std::bit_cast<float>(bits - 40u + static_cast<uint32_t>(below(81)));
        }
        case 5: // any pattern below 2^126, subnormals included: no sum of two overflows
            return std::bit_cast<float>(static_cast<uint32_t>(random_()) % 0x7E000000u) * sign;
        case 6: { // decimals that binary holds only nearly
            const int hundredths = below(100000);
            return sign * static_cast<float>(hundredths) / static_cast<float>(below(2) == 0 ? 100 : 1000);
        }
        case 7: { // exponent forms, large and small
            const int digits = 1 + below(999);
            // 1 to 999 times 10^-12 to 10^12, computed in double and rounded once to float.
            return sign * static_cast<float>(digits * std::pow(10.0, below(25) - 12));
        }
        case 8:
            // 1e7 plus up to about 4.3e11, from the full 32-bit draw times 100.
            return sign * static_cast<float>(1.0e7 + static_cast<double>(random_()) * 100.0);
        default: {
            const int whole = 1 + below(1000);
            return sign * std::ldexp(static_cast<float>(whole), -below(4));
        }
        }
    }

    int32_t integer() {
        switch (below(4)) {
        case 0:
            // A quarter each near the two int32 ends, the other half from -1000 to 1000.
            return std::numeric_limits<int32_t>::min() + below(3);
        case 1:
            return std::numeric_limits<int32_t>::max() - below(3);
        default:
            return below(2001) - 1000;
        }
    }

    Vec3 vec3() { return Vec3{number(), number(), number()}; }

    TextureAxis axis() { return TextureAxis{vec3(), number(), number()}; }

    Plane plane() {
        // One plane in three is a start plane with its p0 and uaxis shift replaced; the rest are
        // wholly random, material included.
        if (below(3) == 0) {
            // The start planes, moved: the sides a level mostly has.
            static const Plane* const starts[] = {&nodrawPlaneB(), &nodrawPlaneT(), &nodrawPlaneW(),
                                                  &nodrawPlaneE(), &nodrawPlaneN(), &nodrawPlaneS()};
            Plane plane = *starts[below(6)];
            plane.p0 = vec3();
            plane.visuals.uaxis.shift = number();
            return plane;
        }
        return Plane{vec3(), vec3(), vec3(), Visuals{text(), axis(), axis()}};
    }

    std::optional<Editor> editor() {
        return below(2) == 0 ? std::nullopt : std::optional<Editor>(Editor{integer()});
    }

    Brush brush() {
        Brush brush;
        // 0 to 7 sides, so some solids have none, and an editor half the time.
        for (int i = below(8); i > 0; --i) {
            brush.planes.push_back(plane());
        }
        brush.editor = editor();
        return brush;
    }

    EntityProperty property() {
        // Keys are random texts as well, so they may be empty, repeated or longer than a piece.
        switch (below(5)) {
        case 0:
            return EPInt{text(), integer()};
        case 1:
            return EPFloat{text(), number()};
        case 2:
            return EPString{text(), text()};
        case 3:
            return EPVec4{text(), Vec4{number(), number(), number(), number()}};
        default:
            return EPVec3{text(), vec3()};
        }
    }

    Entity entity() {
        Entity entity;
        for (int i = below(7); i > 0; --i) {
            entity.properties.push_back(property());
        }
        std::vector<EConnection> connections;
        // Half the entities have no connections, the rest 0 to 4; one in three gets 0 to 3 solids.
        for (int i = below(2) == 0 ? 0 : below(5); i > 0; --i) {
            connections.push_back(EConnection{text(), text(), text(), text(), number(), integer()});
        }
        entity.connections = std::move(connections);
        for (int i = below(3) == 0 ? below(4) : 0; i > 0; --i) {
            entity.brushes.push_back(brush());
        }
        entity.editor = editor();
        return entity;
    }

    std::mt19937 random_;
    std::vector<float> pool_;
};

std::string oracleText(const ListedWorld& world) {
    StringSink sink;
    oracle::showsWorld(world, sink);
    return sink.text();
}

// Where two texts part, with a little of each from there.
std::string difference(const std::string& actual, const std::string& expected) {
    // Empty when the texts agree, so an ASSERT_EQ against an empty string shows this message only
    // on a mismatch.
    if (actual == expected) {
        return "";
    }
    std::size_t at = 0;
    // Stops at the first differing byte or at the end of the shorter text.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    // Up to 80 bytes of each text, starting 40 before the split; substr clips at each text's end.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + ": \"" + actual.substr(from, 80) + "\" instead of \"" +
           expected.substr(from, 80) + "\"";
}

TEST(VmfWriter, WritesRandomWorldsAsTheFirstWriterDid) {
    RandomWorlds worlds(1789u);
    for (int i = 0; i < 250; ++i) {
        SCOPED_TRACE("world " + std::to_string(i));
        // Mostly small worlds, some over many pieces of output.
        const ListedWorld world = worlds.world(i % 25 == 0 ? 2000 + worlds.below(2000) : worlds.below(40));
        ASSERT_EQ(difference(worldText(world), oracleText(world)), "");
    }
}

// Records each piece and keeps none: the text's length, its first and last
// pieces, and the sizes of all pieces.
class CountingSink final : public TextSink {
public:
    // Keeps only sizes and a total, so a 7 MB map costs the sink almost nothing.
    void put(std::string_view utf8) override {
        sizes.push_back(utf8.size());
        bytes += utf8.size();
    }
    std::vector<std::size_t> sizes;
    std::size_t bytes = 0;
};

// A world of n solids of the six start planes, with long texts among them.
ListedWorld largeWorld(int solids) {
    ListedWorld world;
    for (int i = 0; i < solids; ++i) {
        // The six sides of a solid share one p0 on a 300-wide grid at 64-unit steps, and its
        // editor groupid is its index.
        Brush brush{{nodrawPlaneB(), nodrawPlaneT(), nodrawPlaneW(), nodrawPlaneE(), nodrawPlaneN(), nodrawPlaneS()},
                    Editor{i}};
        for (Plane& plane : brush.planes) {
            plane.p0 = Vec3{static_cast<float>(i % 300) * 64, 0.5f, static_cast<float>(i / 300) * -64};
        }
        // Solids 0, 1000, 2000 and so on get a 150000-byte material, longer than two pieces, so
        // one text must be split across pieces for them to stay at 65536.
        if (i % 1000 == 0) {
            brush.planes[0].visuals.materialName.assign(150000, 'M');
        }
        world.brushes.push_back(std::move(brush));
    }
    return world;
}

TEST(VmfWriter, HandsOverFullPiecesOfFixedSizeAndHoldsNoMore) {
    const World world = testing::worldOf(largeWorld(30000));
    CountingSink sink;
    // Reset after the world is built, so only what the writer allocates while writing is measured.
    testing::resetLargestAllocation();
    showsWorld(world, sink);
    // Far below the 7 MB of text: the writer holds one piece, never the map.
    EXPECT_LT(testing::largestAllocation(), std::size_t{1} << 18);
    ASSERT_GT(sink.bytes, std::size_t{7000000});
    ASSERT_GE(sink.sizes.size(), std::size_t{2});
    // Unlike the oracle, which flushes only between blocks, every piece but the last must be
    // exactly 65536 bytes.
    for (std::size_t i = 0; i + 1 < sink.sizes.size(); ++i) {
        ASSERT_EQ(sink.sizes[i], std::size_t{65536}) << "piece " << i;
    }
    // The last piece carries the rest and must not be empty.
    EXPECT_GT(sink.sizes.back(), std::size_t{0});
    EXPECT_LE(sink.sizes.back(), std::size_t{65536});
}

// The message of the first fault that writing the world meets, or the text.
std::string outcome(const std::function<void(TextSink&)>& write) {
    StringSink sink;
    try {
        write(sink);
    } catch (const FatalError& e) {
        // The message, prefixed with error:, replaces the whole text, so two writers compare equal
        // only if they write the same bytes or fail first with the same message.
        return std::string("error: ") + e.what();
    }
    return sink.text();
}

// Puts one fault at a random place of the world: a number that is not
// finite, a text with a line break or quote, or a fault held by a solid.
void spoil(ListedWorld& world, RandomWorlds& random) {
    // max is finite and writes on its own; it faults only where it is added into a point sum that
    // overflows, so some spoils leave a world that still writes.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::max()}; // max: only the sum of a point overflows
    const char* const breaks[] = {"\"", "\r", "\n", "a\"b", "line\r\nbreak"};
    const float number = bad[random.below(5)];
    // Always holds one of the breaks, so this text is refused wherever it lands.
    std::string text = random.text();
    text += breaks[random.below(5)];
    text += random.text();
    // All solids, world ones first and then each entity's, in the order the writer reaches them.
    std::vector<Brush*> solids;
    for (Brush& brush : world.brushes) {
        solids.push_back(&brush);
    }
    for (Entity& entity : world.entities) {
        for (Brush& brush : entity.brushes) {
            solids.push_back(&brush);
        }
    }
    // Half the time, when there is a solid, one solid is spoiled: it gets a held fault if it has
    // no sides or one time in four, otherwise a bad material or one bad number.
    if (!solids.empty() && random.below(2) == 0) {
        Brush& solid = *solids[static_cast<std::size_t>(random.below(static_cast<int>(solids.size())))];
        if (solid.planes.empty() || random.below(4) == 0) {
            solid.fault = std::make_shared<const FatalError>("held fault " + std::to_string(random.below(1000)));
            return;
        }
        Plane& plane = solid.planes[static_cast<std::size_t>(random.below(static_cast<int>(solid.planes.size())))];
        // Point parts, edge parts, axis direction parts, a scale and a shift; an edge part brings
        // the bad number into a point sum.
        float* const numbers[] = {&plane.p0[0], &plane.p0[1], &plane.p0[2], &plane.v1[0], &plane.v1[2],
                                  &plane.v2[1], &plane.visuals.uaxis.direction[2], &plane.visuals.uaxis.scale,
                                  &plane.visuals.vaxis.shift, &plane.visuals.vaxis.direction[0]};
        switch (random.below(3)) {
        case 0:
            plane.visuals.materialName = text;
            break;
        default:
            *numbers[random.below(10)] = number;
        }
        return;
    }
    // Otherwise an entity is spoiled, one being added first if the world has none.
    if (world.entities.empty()) {
        world.entities.emplace_back();
    }
    Entity& entity = world.entities[static_cast<std::size_t>(random.below(static_cast<int>(world.entities.size())))];
    switch (random.below(5)) {
    case 0:
        // The bad text becomes the key, the value, both or neither; with neither, this spoil adds
        // nothing the writer refuses.
        entity.properties.insert(
            entity.properties.begin() + random.below(static_cast<int>(entity.properties.size()) + 1),
            EPString{random.below(2) == 0 ? text : "key", random.below(2) == 0 ? text : "value"});
        break;
    case 1:
        entity.properties.push_back(EPFloat{"wait", number});
        break;
    case 2:
        entity.properties.push_back(random.below(2) == 0 ? EntityProperty{EPVec3{"origin", {0, number, 0}}}
                                                          : EntityProperty{EPVec4{"rendercolor", {1, 2, 3, number}}});
        break;
    case 3: {
        // Appended last, the connection with the bad delay is written first among its entity's
        // connections, since they go out in reverse.
        std::vector<EConnection> connections = testing::connectionsOf(entity);
        connections.push_back(EConnection{"OnTrigger", "t", "Fire", "", number, 1});
        entity.connections = std::move(connections);
        break;
    }
    default: {
        // Put in front, the connection with the bad text is written last among its entity's
        // connections.
        EConnection connection{"OnTrigger", "t", "Fire", "", 0, 1};
        std::string* const fields[] = {&connection.output, &connection.target, &connection.input, &connection.param};
        *fields[random.below(4)] = text;
        std::vector<EConnection> connections = testing::connectionsOf(entity);
        connections.insert(connections.begin(), connection);
        entity.connections = std::move(connections);
    }
    }
}

TEST(VmfWriter, RefusesAndFailsFirstWhereTheFirstWriterDid) {
    RandomWorlds worlds(1848u);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("world " + std::to_string(i));
        ListedWorld world = worlds.world(worlds.below(30));
        // One to three spoils per world, so the test checks which of several faults each writer
        // meets first.
        for (int faults = 1 + worlds.below(3); faults > 0; --faults) {
            spoil(world, worlds);
        }
        const std::string expected = outcome([&](TextSink& sink) { oracle::showsWorld(world, sink); });
        // The oracle takes the listed world directly; the streaming writer takes the World that
        // testing::worldOf makes from it.
        ASSERT_EQ(difference(outcome([&](TextSink& sink) { showsWorld(testing::worldOf(world), sink); }), expected),
                  "");
    }
}

} // namespace
} // namespace tarnwick::vmf
