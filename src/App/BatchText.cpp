/*
 * Builds the text of a Windows batch file that compiles levels: for each name whose ".compile" key
 * is true it writes an echo line and three call lines, running the bsp, vis and rad compilers.
 * Every value read from the configuration is checked for line breaks, and quoted values for double
 * quotes, before it is written. CompilerKeys reads the six compiler keys lazily and keeps them for
 * the whole call, so a key is never read if no compiled level needs it. Lines end in CR LF, and
 * the text always ends with "@exit /b".
 */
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
    // Either a carriage return or a line feed anywhere in the value is refused.
    if (value.find_first_of(U"\r\n") != std::u32string::npos) {
        throw FatalError("The key \"" + toUtf8(key) + "\" holds a line break, which the compile bat file cannot take.");
    }
    // Only values placed between quotes are checked; the params keys pass false, so for them only
    // line breaks are refused.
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

// The values 0, 1 and 2 index the key tables and the cache arrays below.
enum Compiler { bsp, vis, rad };

// The six compiler keys, each read the first time a line needs it and kept
// as the bytes that go into the file.
class CompilerKeys {
public:
    explicit CompilerKeys(const ConfigMap& config) : config_(config) {}

    const std::string& exe(Compiler compiler) { return cached(exes_[compiler], exeKeys[compiler], true); }
    const std::string& params(Compiler compiler) { return cached(params_[compiler], paramKeys[compiler], false); }

private:
    static constexpr const char32_t* exeKeys[3] = {U"bspExe", U"visExe", U"radExe"};
    static constexpr const char32_t* paramKeys[3] = {U"bspParams", U"visParams", U"radParams"};

    // An empty slot is read and checked once; if that throws, the slot stays empty. The returned
    // reference points into this object and stays valid as long as it lives, since a filled slot
    // is never reset.
    const std::string& cached(std::optional<std::string>& slot, const char32_t* key, bool quoted) {
        if (!slot) {
            slot = toUtf8(readBatchValue(config_, key, quoted));
        }
        return *slot;
    }

    // Held by reference, so the map must outlive this object.
    const ConfigMap& config_;
    std::optional<std::string> exes_[3];
    std::optional<std::string> params_[3];
};

// For exe C:\bsp.exe, params -fast and file a.vmf this appends: @call "C:\bsp.exe" -fast "a.vmf"
// and CR LF. Empty params drop both the params and their space.
void appendCall(std::string& text, const std::string& exe, const std::string& params, const std::string& fileName) {
    text += "@call \"";
    text += exe;
    text += "\" ";
    if (!params.empty()) {
        text += params;
        text += ' ';
    }
    text += '"';
    text += fileName;
    text += "\"\r\n";
}

} // namespace

void batchText(const ConfigMap& config, const std::vector<std::u32string>& levelNames, TextSink& out) {
    CompilerKeys keys(config);
    std::string block;
    for (const std::u32string& name : levelNames) {
        if (!configfile::getBool(config, levelKey(name, U".compile"))) {
            continue;
        }
        block = "@echo " + toUtf8(name) + "\r\n";
        // Keys in the order the lines reach them.
        const std::string& bspExe = keys.exe(bsp);
        const std::string& bspParams = keys.params(bsp);
        const std::u32string result = readBatchValue(config, levelKey(name, U".result"), true);
        appendCall(block, bspExe, bspParams, toUtf8(result));
        // bsp gets the result file itself, while vis and rad both get the name bspName derives
        // from it.
        const std::string compiled = toUtf8(bspName(result));
        const std::string& visExe = keys.exe(vis);
        appendCall(block, visExe, keys.params(vis), compiled);
        const std::string& radExe = keys.exe(rad);
        appendCall(block, radExe, keys.params(rad), compiled);
        block += "\r\n";
        // A level's block is put only once all its lines are built, so a key that throws leaves
        // none of that level's lines in out.
        out.put(block);
    }
    // Written even when no level is compiled.
    out.put("@exit /b\r\n");
}

} // namespace tarnwick::app
