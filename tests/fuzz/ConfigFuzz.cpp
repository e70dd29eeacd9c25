// A configuration text through the store as the program loads it: strictly
// decoded, parsed from its UTF-8 bytes, every entry inserted and every value
// evaluated; then the batch text of its levels, which reads keys of every
// type. The same text given as code points must load the same map or fail
// with the same message.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "App/BatchText.hpp"
#include "App/LevelNames.hpp"
#include "Common/TextSink.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"
#include "ConfigFile/Store.hpp"
#include "fuzz/FuzzInput.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::configfile;

void describe(std::string& out, float value) { out += std::to_string(std::bit_cast<std::uint32_t>(value)) + ","; }

void describe(std::string& out, const Vec3& value) {
    for (const float component : value) {
        describe(out, component);
    }
}

// Every entry of every key in the map's order, floats by their bits.
std::string describeMap(const ConfigMap& map) {
    std::string out;
    map.forEachEntries([&](const ConfigEntries& entries) {
        for (const ConfigEntry& entry : entries) {
            out += std::to_string(entry.index()) + ":";
            std::visit(
                [&](const auto& e) {
                    using Entry = std::decay_t<decltype(e)>;
                    if constexpr (std::is_same_v<Entry, CEString>) {
                        out += toUtf8(e.value);
                    } else if constexpr (std::is_same_v<Entry, CEFloat>) {
                        describe(out, e.value);
                    } else if constexpr (std::is_same_v<Entry, CEDouble>) {
                        out += std::to_string(std::bit_cast<std::uint64_t>(e.value));
                    } else if constexpr (std::is_same_v<Entry, CERGBA>) {
                        describe(out, e.colour);
                        describe(out, e.alpha);
                    } else if constexpr (std::is_same_v<Entry, CEVec3> || std::is_same_v<Entry, CERGB>) {
                        describe(out, e.value);
                    } else {
                        out += std::to_string(e.value);
                    }
                },
                entry);
            out += ";";
        }
        out += "\n";
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    std::u32string text;
    if (!fuzz::expectFatal([&] { text = common::decodeUtf8(bytes); })) {
        return 0;
    }
    ConfigMap config;
    const std::optional<std::string> failure = fuzz::fatalMessage([&] {
        config = readConfigUtf8(bytes);
        rnfConfigMap(config);
    });
    ConfigMap fromCodePoints;
    const std::optional<std::string> codePointFailure = fuzz::fatalMessage([&] {
        fromCodePoints = readConfig(text);
        rnfConfigMap(fromCodePoints);
    });
    fuzz::check(failure == codePointFailure);
    if (failure) {
        return 0;
    }
    fuzz::check(config.size() == fromCodePoints.size());
    fuzz::check(describeMap(config) == describeMap(fromCodePoints));
    fuzz::expectFatal([&] {
        const std::vector<std::u32string> levelNames = app::splitLevelNames(getString(config, U"levels.list"));
        StringSink sink;
        app::batchText(config, levelNames, sink);
        (void)common::decodeUtf8(sink.text());
    });
    return 0;
}
