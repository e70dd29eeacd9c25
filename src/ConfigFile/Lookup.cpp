/*
 * Typed reads of the configuration map, with their error messages, each keyed by the exact key.
 * Every read starts from map.find. The raising forms send a missing key to errorNoEntry and a
 * present entry of the wrong variant to the error in Typed, while the optional forms turn both
 * into nullopt. Single reads inspect only the front of a key's entries, its newest definition;
 * lookupEntriesInOrder reverses the whole sequence so the oldest comes first. Each getX and maybeX
 * function is a one-line instance of the get or maybe template, so a new variant needs a Typed
 * specialisation, an error function and one function of each kind.
 */
#include "ConfigFile/Lookup.hpp"

#include <iterator>
#include <string_view>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"

namespace tarnwick::configfile {

namespace {

// The prefixes end with an opening quote, so the key appears quoted: key "size" gives …for the key
// "size". The throw is what lets the [[noreturn]] error functions keep their promise.
[[noreturn]] void fail(std::string_view prefix, const std::u32string& key) {
    throw FatalError(std::string(prefix) + toUtf8(key) + "\"");
}

// What a typed read needs of its variant: the value it gives and the error
// of a newest entry of another variant.
template <class Alt>
struct Typed;

// Pairs a variant with its value extractor and with the error for a newest entry of another
// variant; get and maybe are written only against this pair, so every variant they serve needs
// one.
template <>
struct Typed<CEBool> {
    static bool value(const CEBool& e) { return e.value; }
    static constexpr auto error = errorNoBoolEntry;
};
template <>
struct Typed<CEInt> {
    static int32_t value(const CEInt& e) { return e.value; }
    static constexpr auto error = errorNoIntEntry;
};
template <>
struct Typed<CELong> {
    static int64_t value(const CELong& e) { return e.value; }
    static constexpr auto error = errorNoLongEntry;
};
template <>
struct Typed<CEFloat> {
    static float value(const CEFloat& e) { return e.value; }
    static constexpr auto error = errorNoFloatEntry;
};
template <>
struct Typed<CEDouble> {
    static double value(const CEDouble& e) { return e.value; }
    static constexpr auto error = errorNoDoubleEntry;
};
template <>
struct Typed<CEString> {
    static std::u32string value(const CEString& e) { return e.value; }
    static constexpr auto error = errorNoStringEntry;
};
template <>
struct Typed<CEVec3> {
    static Vec3 value(const CEVec3& e) { return e.value; }
    static constexpr auto error = errorNoVec3Entry;
};
template <>
struct Typed<CERGB> {
    static Vec3 value(const CERGB& e) { return e.value; }
    static constexpr auto error = errorNoRGBEntry;
};
template <>
struct Typed<CERGBA> {
    // The entry's colour and alpha are handed back as a pair, colour first.
    static std::pair<Vec3, float> value(const CERGBA& e) { return {e.colour, e.alpha}; }
    static constexpr auto error = errorNoRGBAEntry;
};

// The value of the newest entry; a missing key fails with the untyped
// message, another variant with the typed one.
template <class Alt>
auto get(const ConfigMap& map, const std::u32string& key) {
    // lookupEntry has already thrown on a missing key, so a null here can only mean the newest
    // entry holds another variant.
    const auto* entry = std::get_if<Alt>(&lookupEntry(map, key));
    if (entry == nullptr) {
        // This call throws, so the dereference below runs only on a matching entry.
        Typed<Alt>::error(key);
    }
    return Typed<Alt>::value(*entry);
}

// The same, or nothing for a missing key or another variant.
template <class Alt>
auto maybe(const ConfigMap& map, const std::u32string& key) -> std::optional<decltype(Typed<Alt>::value(Alt{}))> {
    const ConfigEntries* found = map.find(key);
    if (found == nullptr) {
        // A missing key is not an error in the optional form.
        return std::nullopt;
    }
    const auto* entry = std::get_if<Alt>(&found->front());
    if (entry == nullptr) {
        // Older entries of the right variant are not searched; only the newest definition counts,
        // just as in get.
        return std::nullopt;
    }
    return Typed<Alt>::value(*entry);
}

} // namespace

// The reference points into the map and lives as long as the map does; errorNoEntry throws, so a
// null found is never dereferenced.
const ConfigEntries& lookupEntries(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries* found = map.find(key);
    if (found == nullptr) {
        errorNoEntry(key);
    }
    return *found;
}

// This builds a copy in file order: definitions a, b, c met in that order are stored c, b, a and
// come back as a, b, c.
std::vector<ConfigEntry> lookupEntriesInOrder(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries& entries = lookupEntries(map, key);
    // Oldest first: the newest-first sequence read backwards.
    return std::vector<ConfigEntry>(std::make_reverse_iterator(entries.end()),
                                    std::make_reverse_iterator(entries.begin()));
}

// front() is the newest definition; a missing key has already thrown inside lookupEntries.
const ConfigEntry& lookupEntry(const ConfigMap& map, const std::u32string& key) {
    return lookupEntries(map, key).front();
}

bool getBool(const ConfigMap& map, const std::u32string& key) { return get<CEBool>(map, key); }
int32_t getInt(const ConfigMap& map, const std::u32string& key) { return get<CEInt>(map, key); }
int64_t getLong(const ConfigMap& map, const std::u32string& key) { return get<CELong>(map, key); }
float getFloat(const ConfigMap& map, const std::u32string& key) { return get<CEFloat>(map, key); }
double getDouble(const ConfigMap& map, const std::u32string& key) { return get<CEDouble>(map, key); }
std::u32string getString(const ConfigMap& map, const std::u32string& key) { return get<CEString>(map, key); }
Vec3 getVec3(const ConfigMap& map, const std::u32string& key) { return get<CEVec3>(map, key); }
Vec3 getRGB(const ConfigMap& map, const std::u32string& key) { return get<CERGB>(map, key); }
std::pair<Vec3, float> getRGBA(const ConfigMap& map, const std::u32string& key) { return get<CERGBA>(map, key); }

// The untyped message, used by every raising read, typed or not, when the key is absent.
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

// Unlike lookupEntries, this returns a copy of the whole newest-first sequence rather than a
// reference into the map.
std::optional<ConfigEntries> lookupMaybe(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries* found = map.find(key);
    return found == nullptr ? std::nullopt : std::optional<ConfigEntries>(*found);
}

std::optional<ConfigEntry> lookupEntryMaybe(const ConfigMap& map, const std::u32string& key) {
    const ConfigEntries* found = map.find(key);
    return found == nullptr ? std::nullopt : std::optional<ConfigEntry>(found->front());
}

// Presence is checked first so that the raising path inside lookupEntriesInOrder is never taken.
std::optional<std::vector<ConfigEntry>> lookupEntriesInOrderMaybe(const ConfigMap& map, const std::u32string& key) {
    if (map.find(key) == nullptr) {
        return std::nullopt;
    }
    return lookupEntriesInOrder(map, key);
}

std::optional<bool> maybeBool(const ConfigMap& map, const std::u32string& key) { return maybe<CEBool>(map, key); }
std::optional<int32_t> maybeInt(const ConfigMap& map, const std::u32string& key) { return maybe<CEInt>(map, key); }
std::optional<int64_t> maybeLong(const ConfigMap& map, const std::u32string& key) { return maybe<CELong>(map, key); }
std::optional<float> maybeFloat(const ConfigMap& map, const std::u32string& key) { return maybe<CEFloat>(map, key); }
std::optional<double> maybeDouble(const ConfigMap& map, const std::u32string& key) {
    return maybe<CEDouble>(map, key);
}
std::optional<std::u32string> maybeString(const ConfigMap& map, const std::u32string& key) {
    return maybe<CEString>(map, key);
}
std::optional<Vec3> maybeVec3(const ConfigMap& map, const std::u32string& key) { return maybe<CEVec3>(map, key); }
std::optional<Vec3> maybeRGB(const ConfigMap& map, const std::u32string& key) { return maybe<CERGB>(map, key); }
std::optional<std::pair<Vec3, float>> maybeRGBA(const ConfigMap& map, const std::u32string& key) {
    return maybe<CERGBA>(map, key);
}

// Interpretation converts every literal when it creates the entry, so no
// entry ever holds a pending value: once the map exists, every value is known
// and deep evaluation has nothing left to compute.
void rnfConfigEntry(const ConfigEntry& /*entry*/) {}

void rnfConfigMap(const ConfigMap& /*map*/) {}

} // namespace tarnwick::configfile
