// A configuration text through the store: parsed, every entry inserted and
// every value evaluated, as the program loads its configuration; then the
// batch text of its levels, which reads keys of every type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "App/BatchText.hpp"
#include "App/LevelNames.hpp"
#include "Common/TextSink.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Lookup.hpp"
#include "ConfigFile/Store.hpp"
#include "fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    std::u32string text;
    if (!fuzz::expectFatal([&] { text = common::decodeUtf8(fuzz::bytesOf(data, size)); })) {
        return 0;
    }
    configfile::ConfigMap config;
    const bool loaded = fuzz::expectFatal([&] {
        config = configfile::readConfig(text);
        configfile::rnfConfigMap(config);
    });
    if (!loaded) {
        return 0;
    }
    fuzz::expectFatal([&] {
        const std::vector<std::u32string> levelNames = app::splitLevelNames(configfile::getString(config, U"levels.list"));
        StringSink sink;
        app::batchText(config, levelNames, sink);
        (void)common::decodeUtf8(sink.text());
    });
    return 0;
}
