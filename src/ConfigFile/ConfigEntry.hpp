#pragma once

// The configuration map: every definition of a configuration file under its
// full dotted key, newest first.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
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
// first, so that a new definition is added at the end in constant time; the
// first (most keys have only one) is held in place rather than on the heap.
class ConfigEntries {
public:
    using value_type = ConfigEntry;

    // Newest first, by place.
    // Not used by the run: ConfigEntries' iteration, exercised by tests/ConfigFile/StoreTest.cpp and LookupTest.cpp.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ConfigEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const ConfigEntry*;
        using reference = const ConfigEntry&;

        const_iterator() = default;
        const_iterator(const ConfigEntries* entries, std::size_t at) : entries_(entries), at_(at) {}
        reference operator*() const { return (*entries_)[at_]; }
        pointer operator->() const { return &(*entries_)[at_]; }
        reference operator[](difference_type n) const { return (*entries_)[at_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --at_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const ConfigEntries* entries_ = nullptr;
        std::size_t at_ = 0;
    };

    ConfigEntries() = default;
    // The entries newest first, as they are read back.
    // Not called by the run: one of ConfigEntries' operations, exercised by tests/ConfigFile/StoreTest.cpp.
    ConfigEntries(std::initializer_list<ConfigEntry> newestFirst) {
        for (auto it = newestFirst.end(); it != newestFirst.begin();) {
            push_front(*--it);
        }
    }

    void push_front(ConfigEntry entry) {
        if (size_ == 0) {
            first_ = std::move(entry);
        } else {
            later_.push_back(std::move(entry));
        }
        ++size_;
    }

    // Not called by the run: ConfigEntries' size (exercised by tests/ConfigFile/StoreTest.cpp) and empty (by nothing).
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ConfigEntry& front() const { return (*this)[0]; }
    // Not called by the run: one of ConfigEntries' operations, exercised by tests/ConfigFile/StoreTest.cpp.
    const ConfigEntry& back() const { return first_; }
    const ConfigEntry& operator[](std::size_t i) const { return i + 1 == size_ ? first_ : later_[size_ - 2 - i]; }
    // Not called by the run (begin, end): ConfigEntries' operations, exercised by tests/ConfigFile/StoreTest.cpp.
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

private:
    ConfigEntry first_;               // the oldest, when there is one
    std::vector<ConfigEntry> later_;  // the rest, oldest first
    std::size_t size_ = 0;
};

// The configuration map: dotted keys to their entries. Keys are held as a
// tree of their "."-separated parts, so a long scope name shared by many
// keys is stored once and a key is found part by part; a key still matches
// only as a whole text, case-sensitive. Every stored sequence holds at
// least one entry. Parts are kept as UTF-8 (names in a file are ASCII), and
// nodes and sequences in blocks, so the map grows without copying itself
// and a found sequence stays where it is.
class ConfigMap {
public:
    // A node of the key tree: the key made of the parts on the way to it.
    using Key = uint32_t;
    static constexpr Key root = 0;

    ConfigMap();

    // The key one part longer than `parent`, added when missing; the part
    // as UTF-8 bytes or as code points.
    Key child(Key parent, std::string_view part);
    // Called by nothing, run or tests: the run and the tests reach keys through the UTF-8 form above.
    Key child(Key parent, std::u32string_view part);
    // The key's entries, an empty sequence added when it has none yet.
    ConfigEntries& entriesOf(Key key);

    // By whole dotted key.
    const ConfigEntries* find(std::u32string_view key) const;
    // Not called by the run (these three): ConfigMap's operations, exercised by tests/ConfigFile/StoreTest.cpp.
    std::size_t count(std::u32string_view key) const { return find(key) != nullptr ? 1 : 0; }
    const ConfigEntries& at(std::u32string_view key) const;
    ConfigEntries& operator[](std::u32string_view key);

    // Keys that hold entries.
    // Not called by the run: ConfigMap's operations, exercised by tests/ConfigFile/StoreTest.cpp.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Every key's entries, in the map's own order.
    // Not called by the run: one of ConfigMap's operations, exercised by tests/ConfigFile/StoreTest.cpp.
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

    std::optional<Key> findChild(Key parent, std::string_view part, uint32_t hash) const;
    static uint32_t hashOf(Key parent, std::string_view part);
    void place(Key key, uint32_t hash);
    void grow();

    std::deque<Node> nodes_;
    std::string parts_;
    // Open addressing over the children of every node: the hash above, the
    // key below; 0 is free.
    std::vector<uint64_t> slots_;
    std::deque<ConfigEntries> entries_;
};

} // namespace tarnwick::configfile
