#include "ConfigFile/Lookup.hpp"

#include <string_view>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::configfile {

namespace {

[[noreturn]] void fail(std::string_view prefix, const std::u32string& key) {
    throw FatalError(std::string(prefix) + toUtf8(key) + "\"");
}

// The newest entry when it has the alternative asked for, else null; a
// missing key fails with the untyped message.
template <class Alt>
const Alt* newest(const ConfigMap& map, const std::u32string& key) {
    return std::get_if<Alt>(&lookupEntry(map, key));
}

template <class Alt>
const Alt* newestMaybe(const ConfigMap& map, const std::u32string& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : std::get_if<Alt>(&found->second.front());
}

} // namespace

const ConfigEntries& lookupEntries(const ConfigMap& map, const std::u32string& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        errorNoEntry(key);
    }
    return found->second;
}

std::vector<ConfigEntry> lookupEntriesInOrder(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries& entries = lookupEntries(map, key);
    return {entries.rbegin(), entries.rend()};
}

const ConfigEntry& lookupEntry(const ConfigMap& map, const std::u32string& key) {
    return lookupEntries(map, key).front();
}

bool getBool(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEBool>(map, key)) {
        return e->value;
    }
    errorNoBoolEntry(key);
}

int32_t getInt(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEInt>(map, key)) {
        return e->value;
    }
    errorNoIntEntry(key);
}

int64_t getLong(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CELong>(map, key)) {
        return e->value;
    }
    errorNoLongEntry(key);
}

float getFloat(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEFloat>(map, key)) {
        return e->value;
    }
    errorNoFloatEntry(key);
}

double getDouble(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEDouble>(map, key)) {
        return e->value;
    }
    errorNoDoubleEntry(key);
}

std::u32string getString(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEString>(map, key)) {
        return e->value;
    }
    errorNoStringEntry(key);
}

Vec3 getVec3(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CEVec3>(map, key)) {
        return e->value;
    }
    errorNoVec3Entry(key);
}

Vec3 getRGB(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CERGB>(map, key)) {
        return e->value;
    }
    errorNoRGBEntry(key);
}

std::pair<Vec3, float> getRGBA(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newest<CERGBA>(map, key)) {
        return {e->colour, e->alpha};
    }
    errorNoRGBAEntry(key);
}

void errorNoEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find an entry for the key \"", key);
}

void errorNoBoolEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a bool entry for the key \"", key);
}

void errorNoIntEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a int entry for the key \"", key);
}

void errorNoLongEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a long entry for the key \"", key);
}

void errorNoFloatEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a float entry for the key \"", key);
}

void errorNoDoubleEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a double entry for the key \"", key);
}

void errorNoStringEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a string entry for the key \"", key);
}

void errorNoVec3Entry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a vec3 entry for the key \"", key);
}

void errorNoRGBEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a rgb entry for the key \"", key);
}

void errorNoRGBAEntry(const std::u32string& key) {
    fail("ConfigFile: Couldn't find a rgba entry for the key \"", key);
}

std::optional<ConfigEntries> lookupMaybe(const ConfigMap& map, const std::u32string& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<ConfigEntry> lookupEntryMaybe(const ConfigMap& map, const std::u32string& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second.front();
}

std::optional<std::vector<ConfigEntry>> lookupEntriesInOrderMaybe(const ConfigMap& map, const std::u32string& key) {
    const auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    return std::vector<ConfigEntry>(found->second.rbegin(), found->second.rend());
}

std::optional<bool> maybeBool(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEBool>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<int32_t> maybeInt(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEInt>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<int64_t> maybeLong(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CELong>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<float> maybeFloat(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEFloat>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<double> maybeDouble(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEDouble>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<std::u32string> maybeString(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEString>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<Vec3> maybeVec3(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CEVec3>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<Vec3> maybeRGB(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CERGB>(map, key)) {
        return e->value;
    }
    return std::nullopt;
}

std::optional<std::pair<Vec3, float>> maybeRGBA(const ConfigMap& map, const std::u32string& key) {
    if (const auto* e = newestMaybe<CERGBA>(map, key)) {
        return std::pair<Vec3, float>{e->colour, e->alpha};
    }
    return std::nullopt;
}

// Interpretation converts every literal when it creates the entry, so no
// entry ever holds a pending value: once the map exists, every value is known
// and deep evaluation has nothing left to compute.
void rnfConfigEntry(const ConfigEntry& /*entry*/) {}

void rnfConfigMap(const ConfigMap& /*map*/) {}

} // namespace tarnwick::configfile
