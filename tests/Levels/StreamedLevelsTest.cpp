// Whole levels from the bundled models, made while they are written: the
// same bytes as the maps the program wrote when it built every level whole
// first (their sha256 digests, taken from those files), and no more memory
// held while writing a large level than while writing a small one.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "App/PreparedBuilders.hpp"
#include "App/RandomStream.hpp"
#include "Common/FileIO.hpp"
#include "Common/TextSink.hpp"
#include "Levels/LifeLevel.hpp"
#include "Levels/MazeLevel.hpp"
#include "Support/AllocationProbe.hpp"
#include "Support/Sha256.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace tarnwick::levels {
namespace {

levelparts::Collection bundledModel(const char* name) {
    common::LazyText text = common::readUtf8File(std::string(TARNWICK_SOURCE_DIR "/data/") + name);
    return levelparts::readLevelPartsUtf8(common::readRestUtf8(text));
}

app::PreparedBuilders bundledBuilders() {
    return app::PreparedBuilders(bundledModel("corridors.parts"), bundledModel("gameOfLife.parts"));
}

vmf::World maze(app::PreparedBuilders& builders, int32_t cellsW, int32_t cellsL) {
    app::RandomFloats stream(20150817);
    return genMaze(builders.tilePieces(), builders.lightPieces(), cellsW, cellsL, stream);
}

vmf::World life(app::PreparedBuilders& builders, int32_t cellsW, int32_t cellsL, WrapAround wrap) {
    return lifeLevel(builders.tilePieces(), builders.lightPieces(), builders.cellPieces(), cellsW, cellsL, 64.0f,
                     [wrap] { return wrap; });
}

TEST(StreamedLevels, WriteTheBytesOfTheLevelsBuiltWhole) {
    app::PreparedBuilders builders = bundledBuilders();
    struct Case {
        const char* name;
        vmf::World world;
        const char* sha256;
    };
    const Case cases[] = {
        {"maze 20 x 15", maze(builders, 20, 15), "e61b5abb08bad5b7365bf795a006004b4420b913334757a0a95dd96b0687b429"},
        {"game of life 17 x 13 wrapped along x", life(builders, 17, 13, {true, false}),
         "acea1daa79a2cd49a06b49f469deaec4fd118e1527ae64fa86934907bb6d0c03"},
        {"game of life 9 x 7 wrapped along z", life(builders, 9, 7, {false, true}),
         "429bc5e8c78c0beeac7ae671c61256473d75817ea457e432de6265f4ef8179ee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: a level made while it is written can be written again.
        for (int round = 0; round < 2; ++round) {
            testing::Sha256Sink digest;
            vmf::showsWorld(c.world, digest);
            EXPECT_EQ(digest.hex(), c.sha256);
        }
    }
}

// Keeps nothing: counts what it is handed.
class CountingSink final : public TextSink {
public:
    void put(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

struct Held {
    std::size_t kept;    // what the built level holds until it is written
    std::size_t writing; // the most held at once while writing, beyond that
    std::size_t bytes;
};

Held heldBy(const std::function<vmf::World()>& build) {
    const std::size_t before = testing::liveBytes();
    const vmf::World world = build();
    const std::size_t built = testing::liveBytes();
    CountingSink sink;
    testing::resetPeakLiveBytes();
    vmf::showsWorld(world, sink);
    return {built - before, testing::peakLiveBytes() - built, sink.count};
}

// A built level keeps a few bytes per cell at most (a maze its carving);
// writing it holds the writer's piece of text and whatever makes the element
// it is at: the same for a level of a hundred times the cells. Built whole,
// the larger levels below would hold tens of megabytes.
TEST(StreamedLevels, HoldAFewBytesPerCellAndWriteInBoundedMemory) {
    app::PreparedBuilders builders = bundledBuilders();
    struct Case {
        const char* name;
        std::function<vmf::World(int32_t side)> build;
    };
    const Case cases[] = {
        {"maze", [&builders](int32_t side) { return maze(builders, side, side); }},
        {"game of life", [&builders](int32_t side) { return life(builders, side, side, {true, true}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Held small = heldBy([&c] { return c.build(8); });
        const Held large = heldBy([&c] { return c.build(80); });
        EXPECT_GT(large.bytes, 50 * small.bytes);
        EXPECT_GT(large.bytes, std::size_t{30'000'000});
        EXPECT_LT(large.kept, small.kept + 2 * 80 * 80);
        EXPECT_LT(small.writing, std::size_t{512 * 1024});
        EXPECT_LT(large.writing, small.writing + 16 * 1024);
    }
}

} // namespace
} // namespace tarnwick::levels
