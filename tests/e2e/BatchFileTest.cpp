/*
 * End-to-end checks of the batch file a run writes. Each test fills a scratch directory with the
 * models and a config, runs the program once, then compares its console, exit status and written
 * files byte for byte. The first test covers compiled and skipped levels, a repeated level and a
 * dotted name. The second covers a level list holding only whitespace.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/Fixtures.hpp"
#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {
namespace {

TEST(BatchFile, HoldsOneBlockPerCompiledLevelInListOrder) {
    Scratch scratch;
    putModels(scratch);
    // Creates the out/maps directory that level "a" writes into; the empty file itself is never
    // compared.
    scratch.put("out/maps/.keep", "");
    // "c.d" is a name with a point, its keys given in nested scopes; "a" is
    // listed twice; the list is split at U+3000 too.
    scratch.put("run.cfg", modelKeys + outputKeys + seedKeys + "string levels.list = \"a b\xE3\x80\x80" "a c.d\";" R"(
string bspExe = "C:\\Program Files\\Steam\\vbsp.exe";
string bspParams = "";
string visExe = "%TOOLS%\\vvis.exe";
string visParams = "-fast -game \"C:\\game dir\" %1";
string radExe = "vrad";
string radParams = "-both  -final";
levels {
    a { bool compile = true; string result = "maps/a.b.vmf"; string type = "reference"; }
    b { bool compile = false; string result = "b.vmf"; string type = "reference"; }
    c { d { bool compile = true; string result = "maps.old\\c"; string type = "reference"; } }
}
)");

    const RunResult result = runTarnwick(scratch.dir(), {"run.cfg"});

    ASSERT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    // The console names every listed level in list order, the repeated "a" and the uncompiled "b"
    // included.
    EXPECT_EQ(result.out, successConsole("7", {"a", "b", "a", "c.d"}));
    const std::string aBlock = "@echo a\r\n"
                               "@call \"C:\\Program Files\\Steam\\vbsp.exe\" \"maps/a.b.vmf\"\r\n"
                               "@call \"%TOOLS%\\vvis.exe\" -fast -game \"C:\\game dir\" %1 \"maps/a.b.bsp\"\r\n"
                               "@call \"vrad\" -both  -final \"maps/a.b.bsp\"\r\n"
                               "\r\n";
    // Only levels with compile = true get a block, so "b" has none. The vvis and vrad lines swap
    // the result's last extension for .bsp, or add it when there is none: "maps.old\\c" gives
    // "maps.old\\c.bsp". An empty bspParams leaves just the quoted path.
    EXPECT_EQ(scratch.bytes("out/compile.bat"),
              aBlock + aBlock +
                  "@echo c.d\r\n"
                  "@call \"C:\\Program Files\\Steam\\vbsp.exe\" \"maps.old\\c\"\r\n"
                  "@call \"%TOOLS%\\vvis.exe\" -fast -game \"C:\\game dir\" %1 \"maps.old\\c.bsp\"\r\n"
                  "@call \"vrad\" -both  -final \"maps.old\\c.bsp\"\r\n"
                  "\r\n"
                  "@exit /b\r\n");
    // Every reference level writes the one reference map.
    const std::string map = scratch.bytes("out/maps/a.b.vmf");
    // rfind from position 0 is 0 only when the map starts with this header.
    EXPECT_EQ(map.rfind("viewsettings{\r\n", 0), 0U);
    // Levels left out of the compile are still written.
    EXPECT_EQ(scratch.bytes("out/b.vmf"), map);
    EXPECT_EQ(scratch.bytes("out/maps.old\\c"), map);
}

TEST(BatchFile, RunWithoutLevelsNeedsNoCompilerKeys) {
    Scratch scratch;
    putModels(scratch);
    // An empty result directory is the working directory; arguments after
    // the first are ignored.
    scratch.put("run.cfg", modelKeys + seedKeys +
                               "string resultDir = \"\";\nstring compileBat = \"compile.bat\";\n"
                               "string levels.list = \" \\t\\r\\n \";\n");

    const RunResult result = runTarnwick(scratch.dir(), {"run.cfg", "other.cfg", "--help"});

    ASSERT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, successConsole("7", {}));
    // With no levels, the batch file holds only its closing line.
    EXPECT_EQ(scratch.bytes("compile.bat"), "@exit /b\r\n");
    // No out directory or other file appears, so the empty resultDir put compile.bat in the
    // working directory itself.
    EXPECT_EQ(scratch.entries(),
              (std::vector<std::string>{"compile.bat", "data/", "data/corridors.tlp", "data/life.tlp", "run.cfg"}));
}

} // namespace
} // namespace tarnwick::e2e
