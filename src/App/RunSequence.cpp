#include "App/RunSequence.hpp"

#include <filesystem>
#include <optional>
#include <utility>
#include <system_error>

#include "App/BatchText.hpp"
#include "App/ConfigKeys.hpp"
#include "App/Console.hpp"
#include "App/LevelLoop.hpp"
#include "App/LevelNames.hpp"
#include "App/Paths.hpp"
#include "App/PreparedBuilders.hpp"
#include "App/Seed.hpp"
#include "Common/FatalError.hpp"
#include "Common/FileIO.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"
#include "ConfigFile/Store.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"

namespace tarnwick::app {

namespace {

using configfile::ConfigMap;

// An empty line, then the line: how every line after the banner appears.
void printLine(std::ostream& console, const std::string& line) { print(console, "\n" + line + "\n"); }

// Checked as strict UTF-8 and kept as bytes, which is what both languages
// parse.
std::string readTextFile(const std::string& path) {
    common::LazyText text = common::readUtf8File(path);
    return common::readRestUtf8(text);
}

ConfigMap loadConfig(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw FatalError("Missing argument: the path of the configuration file");
    }
    ConfigMap config = configfile::readConfigUtf8(readTextFile(arguments.front()));
    // Every number of the file is read now, so a malformed one fails here.
    configfile::rnfConfigMap(config);
    return config;
}

// `dataDir` is read once, and only for a relative model name.
class DataDir {
public:
    explicit DataDir(const ConfigMap& config) : config_(config) {}

    std::string modelPath(const std::u32string& nameKey) {
        const std::u32string name = readPathKey(config_, nameKey);
        if (isAbsoluteName(name)) {
            return toUtf8(name);
        }
        if (!dataDir_) {
            dataDir_ = readPathKey(config_, U"dataDir");
        }
        return toUtf8(joinPath(*dataDir_, name));
    }

private:
    const ConfigMap& config_;
    std::optional<std::u32string> dataDir_;
};

levelparts::Collection loadModel(DataDir& dataDir, const std::u32string& nameKey) {
    return levelparts::readLevelPartsUtf8(readTextFile(dataDir.modelPath(nameKey)));
}

void createResultDir(const std::u32string& resultDir) {
    // An empty name is the working directory, which exists.
    if (resultDir.empty()) {
        return;
    }
    const std::string path = toUtf8(resultDir);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        throw FatalError(path + ": createDirectory: " + error.message());
    }
}

} // namespace

void runLevels(const std::vector<std::string>& arguments, std::ostream& console) {
    print(console, std::string("Tarnwick v. ") + versionText + "\n");

    printLine(console, "Loading config...");
    const ConfigMap config = loadConfig(arguments);

    DataDir dataDir(config);
    printLine(console, "Loading model \"corridors\"...");
    levelparts::Collection corridors = loadModel(dataDir, U"model.corridors");
    printLine(console, "Loading model \"game of life\"...");
    levelparts::Collection gameOfLife = loadModel(dataDir, U"model.gameOfLife");

    printLine(console, "Writing compile bat file...");
    const std::u32string resultDir = readPathKey(config, U"resultDir");
    createResultDir(resultDir);
    const std::u32string compileBat = readPathKey(config, U"compileBat");
    std::vector<std::u32string> levelNames;
    // The batch file is opened before the level list is read.
    common::writeUtf8File(toUtf8(joinPath(resultDir, compileBat)), [&](TextSink& out) {
        levelNames = splitLevelNames(configfile::getString(config, U"levels.list"));
        batchText(config, levelNames, out);
    });

    print(console, "\n");
    const int32_t seed = runSeed(config);
    print(console, seedLine(seed) + "\n");

    PreparedBuilders builders(std::move(corridors), std::move(gameOfLife));
    LevelRun run{config, resultDir, seed, builders};
    generateLevels(run, levelNames, console);

    printLine(console, "Done.");
}

} // namespace tarnwick::app
