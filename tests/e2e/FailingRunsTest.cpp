/*
 * Runs the program end to end on a table of configurations that must each fail. For every case it
 * checks that the program exits with status 1 and writes exactly one error line. It also checks
 * that the progress output stops at the expected line and that the run directory holds only the
 * expected whole files. failingRuns builds the cases from the shared key blocks in the fixtures
 * plus small builders, and most cases add or break one key after those that already pass. The
 * single test gives each case a fresh Scratch and writes into it the models, then run.cfg, then
 * the case's own files. It then runs the program and compares the output and the directory
 * listing, matching fully written maps only by their first and last bytes through the completeMap
 * placeholder.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

// Stands for a complete map file whose bytes the level builders decide.
const std::string completeMap = "(a complete map)";

// One failing case, filled positionally in failingRuns: name, config, lastOut, message, then
// before, after, arguments and options, so a brace list must keep this field order.
struct FailingRun {
    // Passed to SCOPED_TRACE, so a failed expectation names the case it came from.
    const char* name;
    // Written verbatim to run.cfg; each "@DIR@" in it is replaced by the scratch directory before
    // writing.
    std::string config;
    // Expected last line of standard output, the progress step the program had reached when it
    // stopped.
    std::string lastOut;
    // Expected error text; the test adds the "tarnwick: " prefix and a trailing newline before
    // comparing.
    std::string message;
    // Files put into the run's directory beforehand, besides the models.
    std::map<std::string, std::string> before = {};
    // Every entry afterwards apart from the models and the configuration:
    // directories end in "/" and map to "", files map to their bytes.
    std::map<std::string, std::string> after = {};
    // Command-line arguments; "no argument" passes {} here and so runs with none, while
    // "configuration file missing" names a file that is never created.
    std::vector<std::string> arguments = {"run.cfg"};
    // Handed unchanged to runTarnwick; only the long-result-name case sets it.
    RunOptions options = {};
};

// Expected bytes of out/compile.bat when no listed level is compiled, with CRLF line ends; each
// case that gets past the batch step with only non-compiled levels expects this file.
const std::string emptyBatch = "@exit /b\r\n";

std::string level(const std::string& name, const std::string& type, const std::string& more = "") {
    return "bool levels." + name + ".compile = false;\nstring levels." + name + ".result = \"" + name +
           ".vmf\";\nstring levels." + name + ".type = \"" + type + "\";\n" + more;
}

// Model and output keys: enough for the cases that fail while the batch file is written, once they
// add a level list.
const std::string upToSeed = modelKeys + outputKeys;
// Adds the seed keys, so a configuration built on this reaches level generation.
const std::string upToLevels = upToSeed + seedKeys;

// Cases follow roughly the order in which the program reads its input: arguments, configuration,
// models, batch file, seed, then each level.
std::vector<FailingRun> failingRuns() {
    // Progress lines that cases expect as the last line of standard output, telling which step the
    // run had reached.
    const std::string loadingConfig = "Loading config...";
    const std::string corridors = "Loading model \"corridors\"...";
    const std::string gameOfLife = "Loading model \"game of life\"...";
    const std::string batch = "Writing compile bat file...";
    // Expected leftovers: just the result directory when the batch step fails, or that directory
    // with the empty batch file once it is written.
    const std::map<std::string, std::string> resultDir = {{"out/", ""}};
    const std::map<std::string, std::string> emptyBatchOnly = {{"out/", ""}, {"out/compile.bat", emptyBatch}};
    // A map placed before the run; oldMapKept expects it with its old bytes, so a failing level
    // must not truncate or replace an existing map.
    const std::map<std::string, std::string> oldMap = {{"out/a.vmf", "old map"}};
    const std::map<std::string, std::string> oldMapKept = {
        {"out/", ""}, {"out/a.vmf", "old map"}, {"out/compile.bat", emptyBatch}};
    // A single level named "a"; compiled also marks it for compiling, which makes the program read
    // the compiler keys.
    const std::string oneLevel = "string levels.list = \"a\";\n";
    const std::string compiled = "string levels.list = \"a\";\nbool levels.a.compile = true;\n";
    // All six compiler keys with empty parameters. Cases that append a second definition of one
    // key after this block expect the error to name that key, so the later definition is the one
    // checked.
    const std::string allCompilerKeys = "string bspExe = \"vbsp\"; string bspParams = \"\";\n"
                                        "string visExe = \"vvis\"; string visParams = \"\";\n"
                                        "string radExe = \"vrad\"; string radParams = \"\";\n";
    // The result key alone, for cases that add the compiler keys or type by hand.
    const std::string aResult = "string levels.a.result = \"a.vmf\";\n";
    // Keeps the corridor model up to the corridorStairs sequence and drops the rest. The text must
    // be present: if find gives npos, substr keeps the whole model and the case would no longer
    // fail at the reference level.
    const std::string noStairs = corridorModel.substr(0, corridorModel.find("sequence corridorStairs"));
    // Cuts out the span from golTile up to golTrigger and keeps both ends. This needs golTile to
    // come before golTrigger in the model.
    const std::string noTile = lifeModel.substr(0, lifeModel.find("sequence golTile")) +
                               lifeModel.substr(lifeModel.find("sequence golTrigger"));
    // Only the top layer's south-east tile, the last of a room, has a ceiling
    // centre with both those walls: its ceiling breaks off behind the solids
    // that decide its group, so the fault waits for the writer.
    std::string lastTileBroken = corridorModel;
    // Header of the sequence whose body gets the extra line.
    const std::string ceiling = "sequence corridorCeiling(";
    // Inserts before the first "\n}" after that header, the brace closing the ceiling sequence, so
    // the added line is the sequence's last statement. It uses a parameter named broken that the
    // sequence lacks, which gives the expected "unknown parameter" error.
    lastTileBroken.insert(lastTileBroken.find("\n}", lastTileBroken.find(ceiling)),
                          "\n    if (centerTiles && wallE && wallS) { if (broken) brush(B) }");
    // A room of 12 x 12 tiles: over a megabyte of its map comes before the
    // first cell and before the last tile's ceiling.
    const std::string largeRoom = "int levels.a.cellsW = 40;\nint levels.a.cellsL = 40;\nfloat levels.a.cellSize = 64.0;\n";
    // One byte more than a file name may have here; the map of its maze
    // would be over 3 MB, far past the file-size limit of the run.
    const std::string longName = std::string(252, 'a') + ".vmf";
    // Run options for the long-result-name case only; every other case uses default options.
    RunOptions smallFiles;
    // Caps the file size of the run, so a maze map longer than this cannot be written in full and
    // the case depends on the name being refused first.
    smallFiles.fileSize = 100000;
    return {
        {"no argument", "", loadingConfig, "Missing argument: the path of the configuration file", {}, {}, {}},
        {"configuration file missing", "", loadingConfig,
         "missing.cfg: openFile: does not exist (No such file or directory)", {}, {}, {"missing.cfg"}},
        {"configuration path not UTF-8", "", loadingConfig,
         "no\\xff\\x9bsuch.cfg: openFile: does not exist (No such file or directory)", {}, {}, {"no\xFF\x9Bsuch.cfg"}},
        {"configuration not UTF-8", "string a = \"\xC3\x28\";\n", loadingConfig,
         "Cannot decode byte '\\x28': UTF-8 block decoder: Invalid UTF-8 stream"},
        {"configuration does not parse", "string a = \"x\";\nint b = ;\n", loadingConfig,
         "Line 2, char 9: No rule match including this"},
        {"corridor model key missing", "string dataDir = \"data\";\n", corridors,
         "ConfigFile: Couldn't find an entry for the key \"model.corridors\""},
        {"model name read before the data directory", "int model.corridors = 1;\n", corridors,
         "ConfigFile: Couldn't find a string entry for the key \"model.corridors\""},
        {"data directory missing", "string model.corridors = \"corridors.tlp\";\n", corridors,
         "ConfigFile: Couldn't find an entry for the key \"dataDir\""},
        {"data directory not a string", "string model.corridors = \"corridors.tlp\";\nbool dataDir = true;\n",
         corridors, "ConfigFile: Couldn't find a string entry for the key \"dataDir\""},
        {"corridor model file missing", "string dataDir = \"data\";\nstring model.corridors = \"none.tlp\";\n",
         corridors, "data/none.tlp: openFile: does not exist (No such file or directory)"},
        {"corridor model does not parse",
         "string dataDir = \"data\";\nstring model.corridors = \"bad.tlp\";\n", corridors,
         "Line 2, char 25: No rule match including this",
         {{"data/bad.tlp", "sequence s(){\n  brush(B p0(1,2,3) mat())\n}\n"}},
         {{"data/bad.tlp", "sequence s(){\n  brush(B p0(1,2,3) mat())\n}\n"}}},
        {"game-of-life model key missing", "string dataDir = \"data\";\nstring model.corridors = \"corridors.tlp\";\n",
         gameOfLife, "ConfigFile: Couldn't find an entry for the key \"model.gameOfLife\""},
        {"absolute model names need no data directory",
         "string model.corridors = \"@DIR@/data/corridors.tlp\";\n"
         "string model.gameOfLife = \"@DIR@/data/life.tlp\";\n",
         batch, "ConfigFile: Couldn't find an entry for the key \"resultDir\""},
        {"result directory blocked by a file", modelKeys + "string resultDir = \"blocker/out\";\n", batch,
         "blocker/out: createDirectory: Not a directory", {{"blocker", "x"}}, {{"blocker", "x"}}},
        {"path holding U+0000", modelKeys + "string resultDir = \"out" + std::string(1, '\0') + "/x\";\n", batch,
         "The key \"resultDir\" holds the character U+0000, which no path can hold."},
        {"batch file name missing", modelKeys + "string resultDir = \"out\";\n", batch,
         "ConfigFile: Couldn't find an entry for the key \"compileBat\"", {}, resultDir},
        {"level list missing keeps the old batch file", upToSeed, batch,
         "ConfigFile: Couldn't find an entry for the key \"levels.list\"", {{"out/compile.bat", "old"}},
         {{"out/", ""}, {"out/compile.bat", "old"}}},
        {"compile flag of a later level missing",
         upToSeed + "string levels.list = \"a b\";\nbool levels.a.compile = false;\n", batch,
         "ConfigFile: Couldn't find an entry for the key \"levels.b.compile\"", {}, resultDir},
        {"compiler keys read at the first compiled level", upToSeed + compiled, batch,
         "ConfigFile: Couldn't find an entry for the key \"bspExe\"", {}, resultDir},
        {"level result read between the BSP and VIS keys",
         upToSeed + compiled + "string bspExe = \"vbsp\"; string bspParams = \"\";\n", batch,
         "ConfigFile: Couldn't find an entry for the key \"levels.a.result\"", {}, resultDir},
        {"empty parameters still need the others",
         upToSeed + compiled + aResult + "string bspExe = \"vbsp\"; string bspParams = \"\"; string visExe = \"vvis\";\n",
         batch, "ConfigFile: Couldn't find an entry for the key \"visParams\"", {}, resultDir},
        {"line break in a compiler path", upToSeed + compiled + aResult + "string bspExe = \"vbsp\\r\\ndel x\";\n",
         batch, "The key \"bspExe\" holds a line break, which the compile bat file cannot take.", {}, resultDir},
        {"line break in parameters",
         upToSeed + compiled + aResult + allCompilerKeys + "string radParams = \"-both\\necho x\";\n", batch,
         "The key \"radParams\" holds a line break, which the compile bat file cannot take.", {}, resultDir},
        {"double quote in a result name",
         upToSeed + compiled + "string levels.a.result = \"a\\\".vmf\";\n" + allCompilerKeys, batch,
         "The key \"levels.a.result\" holds a double quote, which the compile bat file cannot take.", {},
         resultDir},
        {"double quote in a compiler path", upToSeed + compiled + aResult + allCompilerKeys +
                                                "string visExe = \"C:\\\\x\\\" & del y & \\\"\";\n",
         batch, "The key \"visExe\" holds a double quote, which the compile bat file cannot take.", {}, resultDir},
        {"seed switch missing", upToSeed + "string levels.list = \"\";\n", "",
         "ConfigFile: Couldn't find an entry for the key \"seed.specified\"", {}, emptyBatchOnly},
        {"seed value a string",
         upToSeed + "string levels.list = \"\";\nbool seed.specified = true;\nstring seed.value = \"7\";\n", "",
         "ConfigFile: Couldn't find a int entry for the key \"seed.value\"", {}, emptyBatchOnly},
        {"seed value redefined as a string",
         upToSeed + "string levels.list = \"\";\nbool seed.specified = true;\nint seed.value = 7;\n"
                    "string seed.value = \"7\";\n",
         "", "ConfigFile: Couldn't find a int entry for the key \"seed.value\"", {}, emptyBatchOnly},
        {"seed value a long", upToSeed + "string levels.list = \"\";\nbool seed.specified = true;\nlong seed.value = 7;\n",
         "", "ConfigFile: Couldn't find a int entry for the key \"seed.value\"", {}, emptyBatchOnly},
        {"level result missing", upToLevels + oneLevel + "bool levels.a.compile = false;\n",
         "Generating level \"a\"...", "ConfigFile: Couldn't find an entry for the key \"levels.a.result\"", {},
         emptyBatchOnly},
        {"level type missing keeps the old map",
         upToLevels + oneLevel + "bool levels.a.compile = false;\n" + aResult, "Generating level \"a\"...",
         "ConfigFile: Couldn't find an entry for the key \"levels.a.type\"", oldMap, oldMapKept},
        {"ascend", upToLevels + oneLevel + level("a", "ascend"), "Generating level \"a\"...",
         "Level type not implemented yet.", oldMap, oldMapKept},
        {"type in another case", upToLevels + oneLevel + level("a", "Maze"), "Generating level \"a\"...",
         "Invalid level type \"Maze\".", {}, emptyBatchOnly},
        {"type with a blank", upToLevels + oneLevel + level("a", " reference"), "Generating level \"a\"...",
         "Invalid level type \" reference\".", oldMap, oldMapKept},
        // A line break (an escape of the language) and a raw terminal escape.
        {"control characters in the type", upToLevels + oneLevel + level("a", "ma\\nze\x1b[31m"),
         "Generating level \"a\"...", "Invalid level type \"ma\\nze\\x1b[31m\".", oldMap, oldMapKept},
        // U+009B, the 8-bit CSI: "31m" after it would colour the terminal.
        {"C1 control in a level name", upToSeed + "string levels.list = \"a\xC2\x9B" "31mb\";\n", batch,
         "ConfigFile: Couldn't find an entry for the key \"levels.a\\u009b31mb.compile\"", {}, resultDir},
        {"maze width missing", upToLevels + oneLevel + level("a", "maze", "int levels.a.cellsL = 2;\n"),
         "Generating level \"a\"...", "ConfigFile: Couldn't find an entry for the key \"levels.a.cellsW\"", {}, emptyBatchOnly},
        {"maze length a long",
         upToLevels + oneLevel + level("a", "maze", "int levels.a.cellsW = 2;\nlong levels.a.cellsL = 2;\n"),
         "Generating level \"a\"...", "ConfigFile: Couldn't find a int entry for the key \"levels.a.cellsL\"", {}, emptyBatchOnly},
        {"maze without cells",
         upToLevels + oneLevel + level("a", "maze", "int levels.a.cellsW = 0;\nint levels.a.cellsL = 2;\n"),
         "Generating level \"a\"...", "\"cellsW and cellsL must both be >= 1.\"", oldMap, oldMapKept},
        {"cell size an int",
         upToLevels + oneLevel +
             level("a", "game of life", "int levels.a.cellsW = 2;\nint levels.a.cellsL = 2;\nint levels.a.cellSize = 64;\n"),
         "Generating level \"a\"...", "ConfigFile: Couldn't find a float entry for the key \"levels.a.cellSize\"", {}, emptyBatchOnly},
        {"cell size zero",
         upToLevels + oneLevel +
             level("a", "game of life",
                   "int levels.a.cellsW = 2;\nint levels.a.cellsL = 2;\nfloat levels.a.cellSize = 0.0;\n"),
         "Generating level \"a\"...", "\"cellsW and cellsL must both be >= 1, cellSize must be > 0.\"", {}, emptyBatchOnly},
        {"wrap flag missing while the cells are built",
         upToLevels + oneLevel +
             level("a", "game of life",
                   "int levels.a.cellsW = 2;\nint levels.a.cellsL = 2;\nfloat levels.a.cellSize = 64.0;\n"),
         "Generating level \"a\"...", "ConfigFile: Couldn't find an entry for the key \"levels.a.wrapAroundX\"",
         oldMap, oldMapKept},
        {"second wrap flag read after the first",
         upToLevels + oneLevel +
             level("a", "game of life",
                   "int levels.a.cellsW = 2;\nint levels.a.cellsL = 2;\nfloat levels.a.cellSize = 64.0;\n"
                   "bool levels.a.wrapAroundX = true;\nint levels.a.wrapAroundZ = 1;\n"),
         "Generating level \"a\"...", "ConfigFile: Couldn't find a bool entry for the key \"levels.a.wrapAroundZ\"", {}, emptyBatchOnly},
        {"wrap flag missing where the first cell is written, after the room",
         upToLevels + oneLevel + level("a", "game of life", largeRoom),
         "Generating level \"a\"...", "ConfigFile: Couldn't find an entry for the key \"levels.a.wrapAroundX\"",
         oldMap, oldMapKept},
        {"model fault in the last tile of a large room",
         "string dataDir = \"data\";\nstring model.corridors = \"broken.tlp\";\n"
         "string model.gameOfLife = \"life.tlp\";\n" +
             outputKeys + seedKeys + oneLevel +
             level("a", "game of life",
                   largeRoom + "bool levels.a.wrapAroundX = true;\nbool levels.a.wrapAroundZ = true;\n"),
         "Generating level \"a\"...", "unknown parameter \"broken\" in sequence \"corridorCeiling\"",
         {{"data/broken.tlp", lastTileBroken}, {"out/a.vmf", "old map"}},
         {{"data/broken.tlp", lastTileBroken}, {"out/", ""}, {"out/a.vmf", "old map"}, {"out/compile.bat", emptyBatch}}},
        {"corridor model without stairs fails at the first reference level",
         "string dataDir = \"data\";\nstring model.corridors = \"nostairs.tlp\";\n"
         "string model.gameOfLife = \"life.tlp\";\n" +
             outputKeys + seedKeys + "string levels.list = \"m r\";\n" +
             level("m", "maze", "int levels.m.cellsW = 2;\nint levels.m.cellsL = 2;\n") + level("r", "reference"),
         "Generating level \"r\"...", "unknown sequence \"corridorStairs\"", {{"data/nostairs.tlp", noStairs}},
         {{"data/nostairs.tlp", noStairs}, {"out/", ""}, {"out/compile.bat", emptyBatch}, {"out/m.vmf", completeMap}}},
        {"game-of-life model without its tile fails at the first game-of-life level",
         "string dataDir = \"data\";\nstring model.corridors = \"corridors.tlp\";\n"
         "string model.gameOfLife = \"notile.tlp\";\n" +
             outputKeys + seedKeys + "string levels.list = \"r g\";\n" + level("r", "reference") +
             level("g", "game of life",
                   "int levels.g.cellsW = 2;\nint levels.g.cellsL = 2;\nfloat levels.g.cellSize = 64.0;\n"
                   "bool levels.g.wrapAroundX = false;\nbool levels.g.wrapAroundZ = false;\n"),
         "Generating level \"g\"...", "unknown sequence \"golTile\"", {{"data/notile.tlp", noTile}},
         {{"data/notile.tlp", noTile}, {"out/", ""}, {"out/compile.bat", emptyBatch}, {"out/r.vmf", completeMap}}},
        {"result name too long for its folder, refused before the map is written",
         upToLevels + oneLevel + "bool levels.a.compile = false;\nstring levels.a.result = \"" + longName +
             "\";\nstring levels.a.type = \"maze\";\nint levels.a.cellsW = 16;\nint levels.a.cellsL = 16;\n",
         "Generating level \"a\"...", "out/" + longName + ": openFile: invalid argument (File name too long)", {},
         emptyBatchOnly, {"run.cfg"}, smallFiles},
        {"a failing level leaves the earlier ones complete",
         upToLevels + "string levels.list = \"r x\";\n" + level("r", "reference") + level("x", "nope"),
         "Generating level \"x\"...", "Invalid level type \"nope\".", {},
         {{"out/", ""}, {"out/compile.bat", emptyBatch}, {"out/r.vmf", completeMap}}},
    };
}

// Every case runs in this one test, so a failing case is reported through its trace name and the
// remaining cases still run.
TEST(FailingRuns, EndWithOneMessageAndLeaveOnlyCompleteFiles) {
    // failingRuns() builds a fresh vector each time; the loop only reads it.
    for (const FailingRun& run : failingRuns()) {
        SCOPED_TRACE(run.name);
        // A new scratch directory per case, so no case sees another's files.
        Scratch scratch;
        // Models come first and the case's before files after, so those files are added beside the
        // standard models.
        putModels(scratch);
        std::string config = run.config;
        // Searches from the start again after each replacement. The loop ends because the scratch
        // path itself holds no "@DIR@"; 5 is the length of that marker.
        for (std::size_t at = config.find("@DIR@"); at != std::string::npos; at = config.find("@DIR@")) {
            config.replace(at, 5, scratch.dir().string());
        }
        // Written even when config is empty, so cases like "no argument" still have run.cfg in the
        // directory.
        scratch.put("run.cfg", config);
        for (const auto& [path, bytes] : run.before) {
            scratch.put(path, bytes);
        }

        // Runs the program inside the scratch directory and collects its exit status, standard
        // output and standard error.
        const RunResult result = runTarnwick(scratch.dir(), run.arguments, run.options);

        // Every case must end in failure with this status, including those that fail only after
        // some levels were written.
        EXPECT_EQ(result.exitStatus, 1);
        // Standard error must hold this one line and nothing else, so no earlier warnings or a
        // second message are allowed.
        EXPECT_EQ(result.err, "tarnwick: " + run.message + "\n");
        // Checks how far the run got, taken from the last line of standard output.
        EXPECT_EQ(lastLine(result.out), run.lastOut);
        // rfind with position 0 matches only a prefix, so standard output must begin with the
        // banner and "Loading config..." even when the argument itself is missing.
        EXPECT_EQ(result.out.rfind("Tarnwick v. 0.0.0-WIP @ 2015-08-17\n\nLoading config...\n", 0), 0U);
        // Output must end with a complete line, with no progress text left unterminated.
        EXPECT_EQ(result.out.back(), '\n');

        // Set up by the test in every case, so they are left out of the comparison. Files a case
        // adds under data/ still appear in after.
        const std::set<std::string> fixtures = {"data/", "data/corridors.tlp", "data/life.tlp", "run.cfg"};
        // Actual directory contents in the same form as FailingRun::after: directories end in "/"
        // and map to "", files map to their bytes.
        std::map<std::string, std::string> after;
        const std::map<std::string, std::string> files = scratch.files();
        // entries lists directories as well as files; files.at is used only for paths without a
        // trailing slash.
        for (const std::string& entry : scratch.entries()) {
            if (fixtures.count(entry) == 0) {
                after[entry] = entry.back() == '/' ? "" : files.at(entry);
            }
        }
        // Only expected entries holding the completeMap placeholder are relaxed. Every other file
        // must match byte for byte.
        for (const auto& [path, bytes] : run.after) {
            // If the map was not written at all, the placeholder stays in run.after but not in
            // after, and the comparison below fails.
            if (bytes == completeMap && after.count(path) != 0) {
                // A complete map is taken as one that starts with the viewsettings block and ends
                // with CRLF. A map cut off mid-write would fail the end check.
                EXPECT_EQ(after[path].rfind("viewsettings{\r\n", 0), 0U) << path;
                EXPECT_TRUE(after[path].ends_with("\r\n")) << path;
                // Swaps the real bytes for the placeholder so the whole-directory comparison can
                // use plain equality.
                after[path] = completeMap;
            }
        }
        // The whole listing must match: an extra entry, such as a partial a.vmf in the long-name
        // case or a result directory where none is expected, fails the case.
        EXPECT_EQ(after, run.after);
    }
}

} // namespace
} // namespace tarnwick::e2e
