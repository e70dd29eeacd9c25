/*
 * Runs the built program end to end on one configuration that holds every level type, and checks
 * its console, its batch file and each map it writes. The first test uses the fixed seed from
 * seedKeys. The second lets the program draw a seed and reads it back from the console. It then
 * shows that giving that seed as a fixed seed reproduces every output byte, and that another seed
 * changes the maze map but not the game-of-life or reference map.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

// Each maze level writes <name>.vmf, so the tests can find a map by its level name.
std::string mazeLevel(const std::string& name, int cellsW, int cellsL) {
    return "levels." + name + " { bool compile = false; string result = \"" + name +
           ".vmf\"; string type = \"maze\"; int cellsW = " + std::to_string(cellsW) +
           "; int cellsL = " + std::to_string(cellsL) + "; }\n";
}

// One level of each type, two mazes of one size and two reference levels.
// Keys that a type does not read are left out or given the wrong type.
std::string fullConfig(const std::string& seed) {
    // The seed keys come in as text, so each test picks a fixed or a drawn seed. resultDir is
    // three levels deep and no test creates it, so a passing run has made it.
    return modelKeys + seed +
           "string resultDir = \"out/maps/new\";\nstring compileBat = \"compile.bat\";\n"
           "string levels.list = \"maze1 life ref maze2 ref2\";\n" +
           mazeLevel("maze1", 4, 3) + mazeLevel("maze2", 4, 3) +
           R"(string levels.maze1.cellSize = "not read";
levels {
    life {
        bool compile = false; string result = "life.vmf"; string type = "game of life";
        int cellsW = 3; int cellsL = 2; float cellSize = 64.0;
        bool wrapAroundX = true; bool wrapAroundZ = false;
    }
    ref { bool compile = false; string result = "ref.vmf"; string type = "reference"; string cellsW = "not read"; }
    ref2 { bool compile = false; string result = "ref2.vmf"; string type = "reference"; }
}
)";
}

TEST(FullRun, WritesEveryLevelTypeAndTheBatchFile) {
    Scratch scratch;
    putModels(scratch);
    scratch.put("run.cfg", fullConfig(seedKeys));

    // Standard output and error are captured beside the scratch directory, not inside it, so they
    // do not count among files() below.
    const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"});

    ASSERT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, successConsole("7", {"maze1", "life", "ref", "maze2", "ref2"}));
    // Every level has compile false, and the batch file holds only the exit line, with a CRLF
    // ending.
    EXPECT_EQ(scratch.bytes("out/maps/new/compile.bat"), "@exit /b\r\n");

    const std::map<std::string, std::string> files = scratch.files();
    for (const char* level : {"maze1", "life", "ref", "maze2", "ref2"}) {
        SCOPED_TRACE(level);
        const std::string path = std::string("out/maps/new/") + level + ".vmf";
        ASSERT_EQ(files.count(path), 1U);
        const std::string& map = files.at(path);
        // rfind at position 0 can only match at the start, so this is a starts-with test.
        EXPECT_EQ(map.rfind("viewsettings{\r\n", 0), 0U);
        EXPECT_NE(map.find("\r\nsolid{"), std::string::npos);
        // Stairs only in the reference map, the game-of-life tile only in
        // the game-of-life map.
        const std::string name = level;
        EXPECT_EQ(map.find("TARNWICK/STAIRS") != std::string::npos, name == "ref" || name == "ref2");
        EXPECT_EQ(map.find("TARNWICK/LIFE_TILE") != std::string::npos, name == "life");
    }
    // Every maze starts at the stream's first element; the reference map is
    // built once.
    EXPECT_EQ(files.at("out/maps/new/maze2.vmf"), files.at("out/maps/new/maze1.vmf"));
    EXPECT_EQ(files.at("out/maps/new/ref2.vmf"), files.at("out/maps/new/ref.vmf"));
    // Two models, run.cfg, compile.bat and five maps make nine, so no temporary file is left
    // behind.
    EXPECT_EQ(files.size(), 9U); // the models, the configuration, the batch file and five maps
}

// Keeps only the entries under out/, because run.cfg differs between the scratches in its seed
// keys.
std::map<std::string, std::string> outputsOf(const Scratch& scratch) {
    std::map<std::string, std::string> outputs;
    for (const auto& [path, bytes] : scratch.files()) {
        if (path.rfind("out/", 0) == 0) {
            outputs.emplace(path, bytes);
        }
    }
    return outputs;
}

TEST(FullRun, SameSeedSameBytes) {
    Scratch first;
    putModels(first);
    // An unspecified seed with a string value checks that seed.value is not read when
    // seed.specified is false.
    first.put("run.cfg", fullConfig("bool seed.specified = false;\nstring seed.value = \"never read\";\n"));
    const RunResult drawn = runTarnwick(first.dir(), {"run.cfg"});
    ASSERT_EQ(drawn.err, "");
    const std::size_t seedAt = drawn.out.find("\nSeed: ");
    ASSERT_NE(seedAt, std::string::npos);
    // seedAt is the newline before "Seed: ", which is seven characters long. If the value is 42,
    // it starts at seedAt + 7, the next newline is at seedAt + 9, and the length is 9 - 7 = 2.
    const std::string seed = drawn.out.substr(seedAt + 7, drawn.out.find('\n', seedAt + 1) - seedAt - 7);
    EXPECT_EQ(drawn.out, successConsole(seed, {"maze1", "life", "ref", "maze2", "ref2"}));

    // The printed seed reproduces the run.
    Scratch second;
    putModels(second);
    // The printed seed must read back as an int key.
    second.put("run.cfg", fullConfig("bool seed.specified = true;\nint seed.value = " + seed + ";\n"));
    const RunResult repeated = runTarnwick(second.dir(), {"run.cfg"});
    ASSERT_EQ(repeated.err, "");
    EXPECT_EQ(repeated.out, drawn.out);
    EXPECT_EQ(outputsOf(second), outputsOf(first));

    // Another seed gives another maze and the same other maps.
    Scratch third;
    putModels(third);
    // Either 7 or 8, whichever differs from the drawn seed.
    const std::string other = seed == "7" ? "8" : "7";
    third.put("run.cfg", fullConfig("bool seed.specified = true;\nint seed.value = " + other + ";\n"));
    ASSERT_EQ(runTarnwick(third.dir(), {"run.cfg"}).err, "");
    const auto firstOutputs = outputsOf(first);
    const auto thirdOutputs = outputsOf(third);
    // Only the maze map is expected to change with the seed.
    EXPECT_NE(thirdOutputs.at("out/maps/new/maze1.vmf"), firstOutputs.at("out/maps/new/maze1.vmf"));
    EXPECT_EQ(thirdOutputs.at("out/maps/new/life.vmf"), firstOutputs.at("out/maps/new/life.vmf"));
    EXPECT_EQ(thirdOutputs.at("out/maps/new/ref.vmf"), firstOutputs.at("out/maps/new/ref.vmf"));
}

} // namespace
} // namespace tarnwick::e2e
