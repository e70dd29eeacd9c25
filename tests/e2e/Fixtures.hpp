/*
 * Supplies the model texts, configuration fragments and expected console that the end-to-end tests
 * build their runs from. putModels writes the two model files under data/, and modelKeys points a
 * run at those same names, so the two are used together. outputKeys and seedKeys complete a
 * configuration, and oneMazeConfig joins all three with one maze level. successConsole rebuilds
 * the exact standard output of a run that succeeds, so a test can compare it as a whole.
 */
#pragma once

// Small models and configuration pieces for whole runs. The corridor model
// gives every corridor sequence at least one solid, with conditions on the
// flags so that the variants differ; the game-of-life model gives a tile and
// a trigger.

#include <string>
#include <vector>

#include "e2e/RunTarnwick.hpp"

namespace tarnwick::e2e {

// The stairs material is used only in corridorStairs; the full-run test depends on this when it
// expects the stairs texture only in the maps of reference levels.
inline const std::string corridorModel = R"(// corridor pieces
material floor = ("DEV/DEV_MEASUREGENERIC01B", 128, 128)
material wall = ("DEV/DEV_MEASUREWALL01A", 128, 128)
material lamp = ("LIGHTS/WHITE001", 64, 64)
material stairs = ("TARNWICK/STAIRS", 64, 64)

sequence corridorFloor(centerTiles, wallW, wallE, wallN, wallS, cornerNW, cornerSW, cornerNE, cornerSE) {
    brush(B p0(0, -16, 0) T mat(floor) W p0(-128, 0, 0) E p0(128, 0, 0) N p0(0, 0, 128) S p0(0, 0, -128))
    if (centerTiles) brush(B T p0(0, 2, 0) mat(floor) mScale(0.5, 0.5) W p0(-32, 0, 0) E p0(32, 0, 0))
}

sequence corridorWalls(wallW, wallE, wallN, wallS, cornerNW, cornerSW, cornerNE, cornerSE) {
    if (wallW) brush(B T p0(0, 128, 0) W p0(-128, 0, 0) E p0(-112, 0, 0) mat(wall) N p0(0, 0, 128) S p0(0, 0, -128))
    if (wallE) brush(B T p0(0, 128, 0) W p0(112, 0, 0) mat(wall) E p0(128, 0, 0) N p0(0, 0, 128) S p0(0, 0, -128))
    if (wallN) brush(B T p0(0, 128, 0) W p0(-128, 0, 0) E p0(128, 0, 0) N p0(0, 0, 128) S p0(0, 0, 112) mat(wall))
    if (wallS) brush(B T p0(0, 128, 0) W p0(-128, 0, 0) E p0(128, 0, 0) N p0(0, 0, -112) mat(wall) S p0(0, 0, -128))
    if (cornerNW && !wallN && !wallW) brush(B T p0(0, 128, 0) W p0(-128, 0, 0) E p0(-112, 0, 0) N p0(0, 0, 128) S p0(0, 0, 112))
}

sequence corridorDetails(wallW, wallE, wallN, wallS, cornerNW, cornerSW, cornerNE, cornerSE) {
    if (wallW || wallE) brush(B p0(0, 100, 0) T p0(0, 104, 0) mat(lamp) uv((1, 0, 0), (0, 0, 1)))
    else if (cornerSE) brush(B p0(0, 8, 0) T p0(0, 12, 0))
}

sequence corridorCeiling(centerTiles, wallW, wallE, wallN, wallS, cornerNW, cornerSW, cornerNE, cornerSE) {
    brush(B p0(0, 128, 0) T p0(0, 144, 0) W p0(-128, 0, 0) E p0(128, 0, 0) N p0(0, 0, 128) S p0(0, 0, -128))
    if (!centerTiles) brush(B p0(0, 120, 0) T p0(0, 128, 0) mUVRotB(90))
}

sequence corridorLights(thinWhite, thinCold, thinWarm, wideCold) {
    if (thinWhite) brush(B p0(0, 120, 0) T p0(0, 124, 0) W p0(-4, 0, 0) E p0(4, 0, 0) mat(lamp))
    else if (thinCold || thinWarm) brush(B p0(0, 120, 0) T p0(0, 124, 0) W p0(-8, 0, 0) E p0(8, 0, 0) mat(lamp))
    else if (wideCold) brush(B p0(0, 120, 0) T p0(0, 124, 0) mat(lamp) mShift(16, 0))
}

sequence corridorStairs(startsOnFloor, endsAtTop, dirW, dirE, dirN, dirS) {
    if (startsOnFloor) brush(B T p0(0, 16, 0) mat(stairs))
    if (endsAtTop && dirW || endsAtTop && dirE) brush(B p0(0, 112, 0) T p0(0, 128, 0) mat(stairs))
    if (dirN || dirS) brush(B p0(0, 64, 0) T p0(0, 80, 0) mat(stairs))
}
)";

// Both sequences take no flags, so every tile and trigger has the same 48 by 48 footprint (W -24
// to E 24); the trigger rises from 8 to 72.
inline const std::string lifeModel = R"(material tile = ("TARNWICK/LIFE_TILE", 64, 64)
material trigger = ("TOOLS/TOOLSTRIGGER", 64, 64)

sequence golTile() {
    brush(B T p0(0, 8, 0) mat(tile) W p0(-24, 0, 0) E p0(24, 0, 0) N p0(0, 0, 24) S p0(0, 0, -24))
}

sequence golTrigger() {
    brush(B p0(0, 8, 0) T p0(0, 72, 0) mat(trigger) W p0(-24, 0, 0) E p0(24, 0, 0) N p0(0, 0, 24) S p0(0, 0, -24))
}
)";

// The model files of a run, relative to the run's directory.
inline void putModels(const Scratch& scratch) {
    // These paths must match dataDir and the file names in modelKeys; the program-end tests also
    // expect exactly these entries under data/.
    scratch.put("data/corridors.tlp", corridorModel);
    scratch.put("data/life.tlp", lifeModel);
}

inline const std::string modelKeys = R"(string dataDir = "data";
string model.corridors = "corridors.tlp";
string model.gameOfLife = "life.tlp";
)";

// The batch file goes into resultDir, so a run with these keys leaves out/compile.bat even when it
// fails while generating a level.
inline const std::string outputKeys = R"(string resultDir = "out";
string compileBat = "compile.bat";
)";

// A fixed seed of 7, so callers pass "7" to successConsole when they use these keys.
inline const std::string seedKeys = R"(bool seed.specified = true;
int seed.value = 7;
)";

// A run of one square maze, not compiled, whose map goes to result.
inline std::string oneMazeConfig(const std::string& name, const std::string& result, int cells) {
    // The one count is used for both cellsW and cellsL, so cells 16 gives a 16 by 16 maze.
    const std::string size = std::to_string(cells);
    // The name appears twice, in levels.list and as the block levels.<name>, so the block is the
    // one that the list names.
    return modelKeys + outputKeys + seedKeys + "string levels.list = \"" + name + "\";\nlevels." + name +
           " { bool compile = false; string result = \"" + result + "\"; string type = \"maze\"; int cellsW = " +
           size + "; int cellsL = " + size + "; }\n";
}

// The console of a successful run with the given seed and level names.
inline std::string successConsole(const std::string& seed, const std::vector<std::string>& levels) {
    // The seed is inserted as text, so a caller passes it exactly as the console prints it; the
    // opening lines are the same for every successful run.
    std::string out = "Tarnwick v. 0.0.0-WIP @ 2015-08-17\n\nLoading config...\n\nLoading model \"corridors\"...\n\n"
                      "Loading model \"game of life\"...\n\nWriting compile bat file...\n\nSeed: " +
                      seed + "\n";
    // Each level adds an empty line and then its own line, in the given order; for {"a", "b"} the
    // "a" line comes before the "b" line, and an empty line and Done. follow them.
    for (const std::string& level : levels) {
        out += "\nGenerating level \"" + level + "\"...\n";
    }
    return out + "\nDone.\n";
}

} // namespace tarnwick::e2e
