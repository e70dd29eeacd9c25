#pragma once

// The nodes of one parse in two flat arrays, in pre-order: a rule node is
// opened before its children and closed after them with the size of its
// subtree; a leaf holds a code (its token's type, where the types are small)
// and a number (where its token is: its offset in the text, or its position
// in a token list). A failed attempt is dropped by cutting the arena back to
// where it began. Since a successful tree keeps exactly the nodes that were
// numbered, a node's number follows from its place: first number + place -
// depth + subtree size - 1. Kind is uint8_t for the two languages (their
// rules and token types number below 128) and uint16_t otherwise.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Common/ChunkedArray.hpp"

namespace tarnwick::parsing::base {

template <class Kind>
class TreeArena {
public:
    // Rule kinds carry this bit; a leaf's kind is its code.
    static constexpr Kind kRuleBit = static_cast<Kind>(Kind{1} << (8 * sizeof(Kind) - 1));
    static constexpr std::size_t kMaxTags = kRuleBit;

    uint32_t openRule(uint16_t ruleTag) {
        const auto slot = static_cast<uint32_t>(data_.size());
        if (slot == std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("parse tree too large");
        }
        kinds_.push_back(static_cast<Kind>(kRuleBit | ruleTag));
        data_.push_back(0);
        return slot;
    }
    void closeRule(uint32_t slot) { data_[slot] = static_cast<uint32_t>(data_.size() - slot); }
    void addLeaf(Kind code, uint32_t data) {
        kinds_.push_back(code);
        data_.push_back(data);
    }
    // Drops every node from slot on; remembers the first leaf among them, so
    // that the parse can find where a failed attempt began reading.
    void cutBack(uint32_t slot) {
        for (std::size_t at = slot; at < data_.size(); ++at) {
            if (isLeaf(at)) {
                lastCutLeaf_ = data_[at];
                break;
            }
        }
        kinds_.cutBack(slot);
        data_.cutBack(slot);
    }
    // The data of the first leaf of the latest cut that dropped leaves.
    uint32_t lastCutLeaf() const { return lastCutLeaf_; }

    // Not called by the run; a Parsing/Base operation, tested in tests/Parsing/Base/ParserTest.cpp.
    std::size_t size() const { return data_.size(); }
    bool isLeaf(std::size_t at) const { return (kinds_[at] & kRuleBit) == 0; }
    uint16_t ruleTag(std::size_t at) const { return static_cast<uint16_t>(kinds_[at] & ~kRuleBit); }
    Kind leafCode(std::size_t at) const { return kinds_[at]; }
    uint32_t subtreeSize(std::size_t at) const { return isLeaf(at) ? 1 : data_[at]; }
    uint32_t token(std::size_t at) const { return data_[at]; }

    void shrinkToFit() {
        kinds_.shrinkToFit();
        data_.shrinkToFit();
    }

private:
    common::ChunkedArray<Kind, 16> kinds_;
    common::ChunkedArray<uint32_t, 14> data_;
    uint32_t lastCutLeaf_ = 0;
};

} // namespace tarnwick::parsing::base
