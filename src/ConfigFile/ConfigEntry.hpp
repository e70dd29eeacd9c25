#pragma once

// The configuration map: every definition of a configuration file under its
// full dotted key, newest first.

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>
#include <string>
#include <variant>

#include "LinAlg/Shapes.hpp"

namespace tarnwick::configfile {

using linalg::Vec3;
using linalg::Vec4;

struct CEBool {
    bool value;
};
struct CEInt {
    int32_t value;
};
struct CELong {
    int64_t value;
};
struct CEFloat {
    float value;
};
struct CEDouble {
    double value;
};
struct CEString {
    std::u32string value;
};
struct CEVec3 {
    Vec3 value;
};
struct CERGB {
    Vec3 value;
};
struct CERGBA {
    Vec3 colour;
    float alpha;
};

// One typed value. The alternatives' order is the entries' declaration order;
// no alternative is ever read as another.
using ConfigEntry = std::variant<CEBool, CEInt, CELong, CEFloat, CEDouble, CEString, CEVec3, CERGB, CERGBA>;

// Newest first: the last definition in the file is the front. Stored oldest
// first, so that a new definition is added at the end in constant time.
class ConfigEntries {
public:
    using value_type = ConfigEntry;
    using const_iterator = std::vector<ConfigEntry>::const_reverse_iterator;

    ConfigEntries() = default;
    // The entries newest first, as they are read back.
    ConfigEntries(std::initializer_list<ConfigEntry> newestFirst)
        : oldestFirst_(std::make_reverse_iterator(newestFirst.end()), std::make_reverse_iterator(newestFirst.begin())) {}

    void push_front(ConfigEntry entry) { oldestFirst_.push_back(std::move(entry)); }

    std::size_t size() const { return oldestFirst_.size(); }
    bool empty() const { return oldestFirst_.empty(); }
    const ConfigEntry& front() const { return oldestFirst_.back(); }
    const ConfigEntry& back() const { return oldestFirst_.front(); }
    const ConfigEntry& operator[](std::size_t i) const { return oldestFirst_[oldestFirst_.size() - 1 - i]; }
    const_iterator begin() const { return oldestFirst_.rbegin(); }
    const_iterator end() const { return oldestFirst_.rend(); }

private:
    std::vector<ConfigEntry> oldestFirst_;
};

// The configuration map: dotted keys to their entries. Keys are held as a
// tree of their "."-separated parts, so a long scope name shared by many
// keys is stored once and a key is found part by part; a key still matches
// only as a whole text, case-sensitive. Every stored sequence holds at
// least one entry.
class ConfigMap {
public:
    // A node of the key tree: the key made of the parts on the way to it.
    using Key = uint32_t;
    static constexpr Key root = 0;

    ConfigMap();

    // The key one part longer than `parent`, added when missing.
    Key child(Key parent, std::u32string_view part);
    // The key's entries, an empty sequence added when it has none yet.
    ConfigEntries& entriesOf(Key key);

    // By whole dotted key.
    const ConfigEntries* find(std::u32string_view key) const;
    std::size_t count(std::u32string_view key) const { return find(key) != nullptr ? 1 : 0; }
    const ConfigEntries& at(std::u32string_view key) const;
    ConfigEntries& operator[](std::u32string_view key);

    // Keys that hold entries.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Every key's entries, in the map's own order.
    template <class F>
    void forEachEntries(F&& f) const {
        for (const ConfigEntries& entries : entries_) {
            f(entries);
        }
    }

private:
    struct Node {
        Key parent;
        uint32_t partStart;  // in parts_
        uint32_t partLength;
        uint32_t hash;
        int32_t entries;     // in entries_, or -1
    };

    std::optional<Key> findChild(Key parent, std::u32string_view part, uint32_t hash) const;
    static uint32_t hashOf(Key parent, std::u32string_view part);
    void grow();

    std::vector<Node> nodes_;
    std::u32string parts_;
    std::vector<Key> slots_; // open addressing over the children of every node; 0 is free
    std::vector<ConfigEntries> entries_;
};

} // namespace tarnwick::configfile
