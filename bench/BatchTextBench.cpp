// Writes the compile batch file for 100,000 and for 200,000 compiled levels,
// as a run does, and compares the time with plainly copying a file of the
// same size; the two sizes show the cost growing in step with the list.

#include <cstdio>
#include <string>
#include <vector>

#include "App/BatchText.hpp"
#include "App/ConfigKeys.hpp"
#include "BenchSupport.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/ConfigEntry.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::configfile;
using namespace tarnwick::bench;

// Every level compiled, with a result name of a typical length.
ConfigMap configFor(const std::vector<std::u32string>& names) {
    ConfigMap config;
    config[U"bspExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vbsp.exe"}};
    config[U"bspParams"] = {CEString{U""}};
    config[U"visExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vvis.exe"}};
    config[U"visParams"] = {CEString{U"-fast"}};
    config[U"radExe"] = {CEString{U"C:\\Program Files (x86)\\Steam\\steamapps\\common\\bin\\vrad.exe"}};
    config[U"radParams"] = {CEString{U"-both -final"}};
    for (const std::u32string& name : names) {
        config[app::levelKey(name, U".compile")] = {CEBool{true}};
        config[app::levelKey(name, U".result")] = {CEString{U"maps\\" + name + U".vmf"}};
    }
    return config;
}

std::vector<std::u32string> levelNames(int count) {
    std::vector<std::u32string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        names.push_back(fromUtf8("level" + std::to_string(i)));
    }
    return names;
}

} // namespace

int main() {
    return runBench("BatchTextBench", [] {
        const ScratchDir scratch("tarnwick-batch-bench");
        for (const int count : {100000, 200000}) {
            const std::vector<std::u32string> names = levelNames(count);
            const ConfigMap config = configFor(names);
            const WriteFigures figures = writeAgainstCopy(
                scratch.path(), [&](TextSink& sink) { app::batchText(config, names, sink); });
            const std::string what = "Batch text for " + std::to_string(count) + " compiled levels";
            printWriteFigures(what.c_str(), figures);
        }
    });
}
