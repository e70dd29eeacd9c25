#pragma once

// The nodes of one parse in two flat arrays, in pre-order: a rule node is
// opened before its children and closed after them with the size of its
// subtree; a leaf holds the position of its token. A failed attempt is
// dropped by cutting the arena back to where it began. Since a successful
// tree keeps exactly the nodes that were numbered, a node's number follows
// from its place: first number + place - depth + subtree size - 1.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick::parsing::base {

class TreeArena {
public:
    std::size_t openRule(uint16_t ruleTag) {
        kinds_.push_back(static_cast<uint16_t>(ruleTag + 1));
        data_.push_back(0);
        return data_.size() - 1;
    }
    void closeRule(std::size_t slot) { data_[slot] = static_cast<uint32_t>(data_.size() - slot); }
    void addLeaf(std::size_t token) {
        kinds_.push_back(0);
        data_.push_back(static_cast<uint32_t>(token));
    }
    void cutBack(std::size_t slot) {
        kinds_.resize(slot);
        data_.resize(slot);
    }

    std::size_t size() const { return data_.size(); }
    bool isLeaf(std::size_t at) const { return kinds_[at] == 0; }
    uint16_t ruleTag(std::size_t at) const { return static_cast<uint16_t>(kinds_[at] - 1); }
    uint32_t subtreeSize(std::size_t at) const { return kinds_[at] == 0 ? 1 : data_[at]; }
    uint32_t token(std::size_t at) const { return data_[at]; }

    void shrinkToFit() {
        kinds_.shrink_to_fit();
        data_.shrink_to_fit();
    }

private:
    std::vector<uint16_t> kinds_; // 0 for a leaf, 1 + the rule's tag for a rule
    std::vector<uint32_t> data_;  // a rule's subtree size, a leaf's token position
};

} // namespace tarnwick::parsing::base
