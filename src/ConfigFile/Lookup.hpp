#pragma once

// Reads of the finished configuration map. A read looks only at the newest
// entry of the exact key: no default, no older definition, no conversion
// between variants. The raising reads end the run with a fixed message that
// names the key; the optional ones never fail.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFile/ConfigEntry.hpp"

namespace tarnwick::configfile {

const ConfigEntries& lookupEntries(const ConfigMap& map, const std::u32string& key);
// Not called by the run: one of ConfigFile's reads, exercised by tests/ConfigFile/LookupTest.cpp.
std::vector<ConfigEntry> lookupEntriesInOrder(const ConfigMap& map, const std::u32string& key);
const ConfigEntry& lookupEntry(const ConfigMap& map, const std::u32string& key);

bool getBool(const ConfigMap& map, const std::u32string& key);
int32_t getInt(const ConfigMap& map, const std::u32string& key);
// Not called by the run: one of ConfigFile's reads, exercised by tests/ConfigFile/LookupTest.cpp.
int64_t getLong(const ConfigMap& map, const std::u32string& key);
float getFloat(const ConfigMap& map, const std::u32string& key);
// Not called by the run: one of ConfigFile's reads, exercised by tests/ConfigFile/LookupTest.cpp.
double getDouble(const ConfigMap& map, const std::u32string& key);
std::u32string getString(const ConfigMap& map, const std::u32string& key);
// Not called by the run (these three reads): ConfigFile's operations, exercised by tests/ConfigFile/LookupTest.cpp.
Vec3 getVec3(const ConfigMap& map, const std::u32string& key);
Vec3 getRGB(const ConfigMap& map, const std::u32string& key);
std::pair<Vec3, float> getRGBA(const ConfigMap& map, const std::u32string& key);

[[noreturn]] void errorNoEntry(const std::u32string& key);
[[noreturn]] void errorNoBoolEntry(const std::u32string& key);
[[noreturn]] void errorNoIntEntry(const std::u32string& key);
// Not called by the run: getLong's failure, exercised through it by tests/ConfigFile/LookupTest.cpp.
[[noreturn]] void errorNoLongEntry(const std::u32string& key);
[[noreturn]] void errorNoFloatEntry(const std::u32string& key);
// Not called by the run: getDouble's failure, exercised through it by tests/ConfigFile/LookupTest.cpp.
[[noreturn]] void errorNoDoubleEntry(const std::u32string& key);
[[noreturn]] void errorNoStringEntry(const std::u32string& key);
// Not called by the run (these three): getVec3/getRGB/getRGBA failing, exercised by tests/ConfigFile/LookupTest.cpp.
[[noreturn]] void errorNoVec3Entry(const std::u32string& key);
[[noreturn]] void errorNoRGBEntry(const std::u32string& key);
[[noreturn]] void errorNoRGBAEntry(const std::u32string& key);

// Not called by the run (these optional reads): ConfigFile's operations, exercised by tests/ConfigFile/LookupTest.cpp.
std::optional<ConfigEntries> lookupMaybe(const ConfigMap& map, const std::u32string& key);
std::optional<ConfigEntry> lookupEntryMaybe(const ConfigMap& map, const std::u32string& key);
std::optional<std::vector<ConfigEntry>> lookupEntriesInOrderMaybe(const ConfigMap& map, const std::u32string& key);

// Not called by the run (these optional reads): ConfigFile's operations, exercised by tests/ConfigFile/LookupTest.cpp.
std::optional<bool> maybeBool(const ConfigMap& map, const std::u32string& key);
std::optional<int32_t> maybeInt(const ConfigMap& map, const std::u32string& key);
std::optional<int64_t> maybeLong(const ConfigMap& map, const std::u32string& key);
std::optional<float> maybeFloat(const ConfigMap& map, const std::u32string& key);
std::optional<double> maybeDouble(const ConfigMap& map, const std::u32string& key);
std::optional<std::u32string> maybeString(const ConfigMap& map, const std::u32string& key);
std::optional<Vec3> maybeVec3(const ConfigMap& map, const std::u32string& key);
std::optional<Vec3> maybeRGB(const ConfigMap& map, const std::u32string& key);
std::optional<std::pair<Vec3, float>> maybeRGBA(const ConfigMap& map, const std::u32string& key);

// Deep evaluation, run once right after loading: afterwards every value of
// every entry is known, so no later read converts anything.
// Called by nothing, run or tests: the run calls rnfConfigMap, whose body is just as empty.
void rnfConfigEntry(const ConfigEntry& entry);
void rnfConfigMap(const ConfigMap& map);

} // namespace tarnwick::configfile
