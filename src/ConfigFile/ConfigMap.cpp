/*
 * Keeps dotted keys as a tree of nodes, found through one open-addressing table whose slots pack a
 * child's hash in the high 32 bits and its node number in the low 32. A child is identified by its
 * parent's number and its part's bytes. child and entriesOf build keys part by part, and find, at
 * and operator[] split a whole key at each "." and take the same steps. Part texts share one
 * string, each referred to by offset and length.
 */
#include "ConfigFile/ConfigEntry.hpp"

#include <stdexcept>

#include "Common/Utf8.hpp"

namespace tarnwick::configfile {

// The root is node 0 and is never placed, so every placed slot holds a key of at least 1 and is
// never 0, the free mark. The table starts at 16 slots and only doubles, so it stays a power of
// two for the masks below.
ConfigMap::ConfigMap() : nodes_{Node{0, 0, 0, 0, -1}}, slots_(16, 0) {}

uint32_t ConfigMap::hashOf(Key parent, std::string_view part) {
    // FNV-1a over the parent's number and the part's bytes, then mixed so
    // that the low bits, which pick the slot, depend on all of them.
    uint32_t h = 2166136261u ^ parent;
    h *= 16777619u;
    for (const char c : part) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

std::optional<ConfigMap::Key> ConfigMap::findChild(Key parent, std::string_view part, uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // This is linear probing, and the loop ends because growth always leaves a free slot. The
    // stored hash is compared first, so part texts are compared only when all 32 bits match.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = slots_[i];
        if (slot == 0) {
            return std::nullopt;
        }
        if (static_cast<uint32_t>(slot >> 32) != hash) {
            continue;
        }
        const auto at = static_cast<Key>(slot);
        const Node& node = nodes_[at];
        if (node.parent == parent && std::string_view(parts_).substr(node.partStart, node.partLength) == part) {
            return at;
        }
    }
}

void ConfigMap::place(Key key, uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = (static_cast<uint64_t>(hash) << 32) | key;
}

void ConfigMap::grow() {
    // After the swap the old slots are in `old`, and each is placed again from its stored hash, so
    // no part is hashed twice.
    std::vector<uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    for (const uint64_t slot : old) {
        if (slot != 0) {
            place(static_cast<Key>(slot), static_cast<uint32_t>(slot >> 32));
        }
    }
}

ConfigMap::Key ConfigMap::child(Key parent, std::u32string_view part) {
    return child(parent, std::string_view(common::packCodePoints(part)));
}

ConfigMap::Key ConfigMap::child(Key parent, std::string_view part) {
    const uint32_t hash = hashOf(parent, part);
    if (const std::optional<Key> found = findChild(parent, part, hash)) {
        return *found;
    }
    // The node and its text are stored before growing and the key is placed after, so it lands in
    // the resized table. With 16 slots, growth comes when the push brings nodes_, root included,
    // to 13, since 52 > 48.
    const auto key = static_cast<Key>(nodes_.size());
    nodes_.push_back(Node{parent, static_cast<uint32_t>(parts_.size()), static_cast<uint32_t>(part.size()), hash, -1});
    parts_.append(part);
    if (nodes_.size() * 4 > slots_.size() * 3) {
        grow();
    }
    place(key, hash);
    return key;
}

ConfigEntries& ConfigMap::entriesOf(Key key) {
    Node& node = nodes_[key];
    // A sequence is created on first use; entries_ is a deque, so adding one leaves references to
    // earlier sequences valid.
    if (node.entries < 0) {
        node.entries = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    return entries_[static_cast<std::size_t>(node.entries)];
}

const ConfigEntries* ConfigMap::find(std::u32string_view key) const {
    const std::string bytes = common::packCodePoints(key);
    const std::string_view text = bytes;
    Key at = root;
    // For "a.b" the walk finds "a" under the root, then "b" under it; "a." or "a..b" looks up an
    // empty part. A missing part, or a node with no sequence, gives nullptr.
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        const std::optional<Key> next = findChild(at, part, hashOf(at, part));
        if (!next) {
            return nullptr;
        }
        at = *next;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    const int32_t entries = nodes_[at].entries;
    return entries < 0 ? nullptr : &entries_[static_cast<std::size_t>(entries)];
}

const ConfigEntries& ConfigMap::at(std::u32string_view key) const {
    const ConfigEntries* found = find(key);
    if (found == nullptr) {
        throw std::out_of_range("ConfigMap::at: no such key");
    }
    return *found;
}

ConfigEntries& ConfigMap::operator[](std::u32string_view key) {
    const std::string bytes = common::packCodePoints(key);
    const std::string_view text = bytes;
    Key at = root;
    // Unlike find, each missing part is added, so an unknown key comes back as a new empty
    // sequence.
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        at = child(at, text.substr(start, dot == std::string_view::npos ? text.npos : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return entriesOf(at);
}

} // namespace tarnwick::configfile
