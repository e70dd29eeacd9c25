#include "ConfigFile/ConfigEntry.hpp"

#include <stdexcept>

namespace tarnwick::configfile {

ConfigMap::ConfigMap() : nodes_{Node{0, 0, 0, 0, -1}}, slots_(16, 0) {}

uint32_t ConfigMap::hashOf(Key parent, std::u32string_view part) {
    // FNV-1a over the parent's number and the part's code points.
    uint32_t h = 2166136261u ^ parent;
    h *= 16777619u;
    for (const char32_t c : part) {
        h ^= static_cast<uint32_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::optional<ConfigMap::Key> ConfigMap::findChild(Key parent, std::u32string_view part, uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Key at = slots_[i];
        if (at == 0) {
            return std::nullopt;
        }
        const Node& node = nodes_[at];
        if (node.hash == hash && node.parent == parent &&
            std::u32string_view(parts_).substr(node.partStart, node.partLength) == part) {
            return at;
        }
    }
}

void ConfigMap::grow() {
    std::vector<Key> bigger(slots_.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (Key at = 1; at < nodes_.size(); ++at) {
        std::size_t i = nodes_[at].hash & mask;
        while (bigger[i] != 0) {
            i = (i + 1) & mask;
        }
        bigger[i] = at;
    }
    slots_ = std::move(bigger);
}

ConfigMap::Key ConfigMap::child(Key parent, std::u32string_view part) {
    const uint32_t hash = hashOf(parent, part);
    if (const std::optional<Key> found = findChild(parent, part, hash)) {
        return *found;
    }
    const auto key = static_cast<Key>(nodes_.size());
    nodes_.push_back(Node{parent, static_cast<uint32_t>(parts_.size()), static_cast<uint32_t>(part.size()), hash, -1});
    parts_.append(part);
    if (nodes_.size() * 2 > slots_.size()) {
        grow();
    } else {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i] != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = key;
    }
    return key;
}

ConfigEntries& ConfigMap::entriesOf(Key key) {
    Node& node = nodes_[key];
    if (node.entries < 0) {
        node.entries = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    return entries_[static_cast<std::size_t>(node.entries)];
}

const ConfigEntries* ConfigMap::find(std::u32string_view key) const {
    Key at = root;
    for (std::size_t start = 0;;) {
        const std::size_t dot = key.find(U'.', start);
        const std::u32string_view part = key.substr(start, dot == std::u32string_view::npos ? key.npos : dot - start);
        const std::optional<Key> next = findChild(at, part, hashOf(at, part));
        if (!next) {
            return nullptr;
        }
        at = *next;
        if (dot == std::u32string_view::npos) {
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
    Key at = root;
    for (std::size_t start = 0;;) {
        const std::size_t dot = key.find(U'.', start);
        at = child(at, key.substr(start, dot == std::u32string_view::npos ? key.npos : dot - start));
        if (dot == std::u32string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return entriesOf(at);
}

} // namespace tarnwick::configfile
