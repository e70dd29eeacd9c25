#include "App/BatchText.hpp"

#include <optional>

#include "App/ConfigKeys.hpp"
#include "App/Paths.hpp"
#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"

namespace tarnwick::app {

namespace {

using configfile::ConfigMap;

// A line break would add commands to a file that is meant to be run, and a
// double quote inside a quoted field ends the field early.
void refuseUnsafe(const std::u32string& key, const std::u32string& value, bool quoted) {
    if (value.find_first_of(U"\r\n") != std::u32string::npos) {
        throw FatalError("The key \"" + toUtf8(key) + "\" holds a line break, which the compile bat file cannot take.");
    }
    if (quoted && value.find(U'"') != std::u32string::npos) {
        throw FatalError("The key \"" + toUtf8(key) +
                         "\" holds a double quote, which the compile bat file cannot take.");
    }
}

std::u32string readBatchValue(const ConfigMap& config, const std::u32string& key, bool quoted) {
    std::u32string value = configfile::getString(config, key);
    refuseUnsafe(key, value, quoted);
    return value;
}

enum Compiler { bsp, vis, rad };

// The six compiler keys, each read the first time a line needs it.
class CompilerKeys {
public:
    explicit CompilerKeys(const ConfigMap& config) : config_(config) {}

    const std::u32string& exe(Compiler compiler) { return cached(exes_[compiler], exeKeys[compiler], true); }
    const std::u32string& params(Compiler compiler) { return cached(params_[compiler], paramKeys[compiler], false); }

private:
    static constexpr const char32_t* exeKeys[3] = {U"bspExe", U"visExe", U"radExe"};
    static constexpr const char32_t* paramKeys[3] = {U"bspParams", U"visParams", U"radParams"};

    const std::u32string& cached(std::optional<std::u32string>& slot, const char32_t* key, bool quoted) {
        if (!slot) {
            slot = readBatchValue(config_, key, quoted);
        }
        return *slot;
    }

    const ConfigMap& config_;
    std::optional<std::u32string> exes_[3];
    std::optional<std::u32string> params_[3];
};

std::u32string callLine(const std::u32string& exe, const std::u32string& params, const std::u32string& fileName) {
    std::u32string line = U"@call \"";
    line += exe;
    line += U"\" ";
    if (!params.empty()) {
        line += params;
        line += U' ';
    }
    line += U'"';
    line += fileName;
    line += U"\"\r\n";
    return line;
}

} // namespace

void batchText(const ConfigMap& config, const std::vector<std::u32string>& levelNames, TextSink& out) {
    CompilerKeys keys(config);
    for (const std::u32string& name : levelNames) {
        if (!configfile::getBool(config, levelKey(name, U".compile"))) {
            continue;
        }
        putText(out, U"@echo " + name + U"\r\n");
        // Keys in the order the lines reach them.
        const std::u32string& bspExe = keys.exe(bsp);
        const std::u32string& bspParams = keys.params(bsp);
        const std::u32string result = readBatchValue(config, levelKey(name, U".result"), true);
        putText(out, callLine(bspExe, bspParams, result));
        const std::u32string compiled = bspName(result);
        const std::u32string& visExe = keys.exe(vis);
        putText(out, callLine(visExe, keys.params(vis), compiled));
        const std::u32string& radExe = keys.exe(rad);
        putText(out, callLine(radExe, keys.params(rad), compiled));
        putText(out, U"\r\n");
    }
    putText(out, U"@exit /b\r\n");
}

} // namespace tarnwick::app
