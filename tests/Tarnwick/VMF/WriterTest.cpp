#include "Tarnwick/VMF/Writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/FatalError.hpp"
#include "TestSupport.hpp"

namespace tarnwick::vmf {
namespace {

// Lines joined as the map file holds them: each ends with CR LF.
std::string crlfLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string worldText(const World& world) {
    StringSink sink;
    showsWorld(world, sink);
    return sink.text();
}

Plane side(Vec3 p0, Vec3 v1, Vec3 v2, std::string material, TextureAxis u, TextureAxis v) {
    return Plane{p0, v1, v2, Visuals{std::move(material), u, v}};
}

TEST(VmfWriter, WritesTheWorkedExample) {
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
    Brush plainSolid{{
        side({1, 2, 3}, {0, 0, 16}, {16, 0, 0}, "BRICK/WALL01", {{1, 0, 0}, 0.25f, 0.05f}, {{0, 0, 1}, 0.25f, -0.0f}),
        side({big, -0.0f, 5}, {0, 1.5f, 0}, {1, 0, -5}, "TOOLS/TOOLSNODRAW", {{0, -1, 0}, 0.5f, 8},
             {{0, 0, -1}, 2, -0.5f}),
    }};
    Brush groupedSolid{{nodrawPlaneT()}, Editor{3}};
    Entity counter{
        {EPString{"classname", "math_counter"}, EPInt{"min", std::numeric_limits<int32_t>::min()},
         EPFloat{"startvalue", -0.0f}, EPFloat{"max", 1e7f}, EPVec4{"rendercolor", {255, 128, 0.25f, -1}},
         EPVec3{"origin", {1, 2, 3}}},
        {EConnection{"OnHitMax", "t1", "Enable", "", 0, -1}, EConnection{"OnHitMin", "t2", "SetValue", "5", 2.5f, 1},
         EConnection{"OnGetValue", "t3", "InValue", "", 0.1f, 0}},
        {Brush{{nodrawPlaneN()}}},
        Editor{12},
    };
    Entity start{{EPString{"classname", "info_player_start"}, EPString{"targetname", ""},
                  EPString{"message", "Gr\xC3\xBC\xC3\x9F" "e"}},
                 {},
                 {}};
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
    void put(std::string_view utf8) override {
        text.append(utf8);
        largestPiece = std::max(largestPiece, utf8.size());
        ++pieces;
    }
    std::string text;
    size_t largestPiece = 0;
    size_t pieces = 0;
};

TEST(VmfWriter, StreamsALargeMapInBoundedPieces) {
    World world;
    for (int i = 0; i < 2000; ++i) {
        world.brushes.push_back(Brush{{nodrawPlaneB(), nodrawPlaneT(), nodrawPlaneW(), nodrawPlaneE(), nodrawPlaneN(),
                                       nodrawPlaneS()}});
    }
    PieceSink sink;
    showsWorld(world, sink);
    EXPECT_EQ(sink.text, worldText(world));
    EXPECT_GT(sink.text.size(), size_t{1500000});
    EXPECT_GT(sink.pieces, size_t{20});
    EXPECT_LE(sink.largestPiece, size_t{70000});
}

struct Refusal {
    const char* name;
    std::function<void(World&)> spoil;
    const char* message;
};

// A world with one of everything, for the refusal cases to spoil.
World spoilable() {
    return World{{Brush{{nodrawPlaneS()}}},
                 {Entity{{EPString{"classname", "logic_relay"}, EPFloat{"wait", 0}, EPVec3{"origin", {0, 0, 0}},
                          EPVec4{"rendercolor", {0, 0, 0, 0}}},
                         {EConnection{"OnTrigger", "t1", "Trigger", "", 0, -1}},
                         {}}},
                 {}};
}

Plane& firstSide(World& world) {
    return world.brushes[0].planes[0];
}

EntityProperty& property(World& world, size_t index) {
    return world.entities[0].properties[index];
}

EConnection& connection(World& world) {
    return world.entities[0].connections[0];
}

void expectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        World world = spoilable();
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
    const std::string tail = "\" can't be written into a map: it holds a double quote, a carriage return or a line feed";
    const std::string material = "VMF: The text \"BRICK\"/WALL" + tail;
    const std::string key = "VMF: The text \"class\\r\\nname" + tail;
    const std::string value = "VMF: The text \"say \"hi" + tail;
    const std::string output = "VMF: The text \"On\\nTrigger" + tail;
    const std::string target = "VMF: The text \"t\"1" + tail;
    const std::string input = "VMF: The text \"Trig\\rger" + tail;
    const std::string param = "VMF: The text \"5\"" + tail;
    expectRefusals({
        {"material", [](World& w) { firstSide(w).visuals.materialName = "BRICK\"/WALL"; }, material.c_str()},
        {"key", [](World& w) { property(w, 0) = EPString{"class\r\nname", "logic_relay"}; }, key.c_str()},
        {"string value", [](World& w) { property(w, 0) = EPString{"classname", "say \"hi"}; }, value.c_str()},
        {"output", [](World& w) { connection(w).output = "On\nTrigger"; }, output.c_str()},
        {"target", [](World& w) { connection(w).target = "t\"1"; }, target.c_str()},
        {"input", [](World& w) { connection(w).input = "Trig\rger"; }, input.c_str()},
        {"param", [](World& w) { connection(w).param = "5\""; }, param.c_str()},
    });
}

TEST(VmfWriter, RefusesNumbersThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    expectRefusals({
        {"side point", [nan](World& w) { firstSide(w).p0[0] = nan; },
         "VMF: The number NaN for the key \"plane\" can't be written into a map: it isn't finite"},
        {"point sum overflows",
         [](World& w) {
             firstSide(w).p0[1] = 3e38f;
             firstSide(w).v2[1] = 3e38f;
         },
         "VMF: The number Infinity for the key \"plane\" can't be written into a map: it isn't finite"},
        {"uaxis shift", [nan](World& w) { firstSide(w).visuals.uaxis.shift = nan; },
         "VMF: The number NaN for the key \"uaxis\" can't be written into a map: it isn't finite"},
        {"vaxis scale", [inf](World& w) { firstSide(w).visuals.vaxis.scale = -inf; },
         "VMF: The number -Infinity for the key \"vaxis\" can't be written into a map: it isn't finite"},
        {"vaxis direction", [inf](World& w) { firstSide(w).visuals.vaxis.direction[2] = inf; },
         "VMF: The number -Infinity for the key \"vaxis\" can't be written into a map: it isn't finite"},
        {"float property", [nan](World& w) { property(w, 1) = EPFloat{"wait", nan}; },
         "VMF: The number NaN for the key \"wait\" can't be written into a map: it isn't finite"},
        {"vec3 property", [inf](World& w) { property(w, 2) = EPVec3{"origin", {0, inf, 0}}; },
         "VMF: The number Infinity for the key \"origin\" can't be written into a map: it isn't finite"},
        {"vec4 property", [nan](World& w) { property(w, 3) = EPVec4{"rendercolor", {0, 0, 0, nan}}; },
         "VMF: The number NaN for the key \"rendercolor\" can't be written into a map: it isn't finite"},
        {"connection delay", [inf](World& w) { connection(w).delay = inf; },
         "VMF: The number Infinity for the key \"OnTrigger\" can't be written into a map: it isn't finite"},
    });
}

TEST(VmfWriter, RaisesTheFirstHeldFaultItReaches) {
    const auto fault = [](const char* text) { return std::make_shared<const FatalError>(text); };
    World world = spoilable();
    world.entities[0].brushes.push_back(Brush{{nodrawPlaneB()}, std::nullopt, fault("entity solid")});
    EXPECT_EQ(fatalText([&] { worldText(world); }), "entity solid");
    // World solids are written before any entity.
    world.brushes.push_back(Brush{{}, Editor{0}, fault("world solid")});
    world.brushes.push_back(Brush{{}, std::nullopt, fault("later world solid")});
    EXPECT_EQ(fatalText([&] { worldText(world); }), "world solid");
}

} // namespace
} // namespace tarnwick::vmf
