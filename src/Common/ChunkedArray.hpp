#pragma once

// A growable array of plain values in fixed chunks: growing never copies
// what is stored nor holds two copies at once, so a large array costs its
// size and no more, and element addresses stay put. Cutting it back keeps
// the chunks for the values that follow.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace tarnwick::common {

template <class V, std::size_t ChunkBits = 14>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<V>);

public:
    static constexpr std::size_t kChunk = std::size_t{1} << ChunkBits;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    V& operator[](std::size_t i) { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    const V& operator[](std::size_t i) const { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    V& back() { return (*this)[size_ - 1]; }
    const V& back() const { return (*this)[size_ - 1]; }

    void push_back(const V& value) {
        if ((size_ >> ChunkBits) == chunks_.size()) {
            // Left uninitialised: a page is only taken once it is written.
            chunks_.push_back(std::unique_ptr<V[]>(new V[kChunk]));
        }
        (*this)[size_++] = value;
    }
    void pop_back() { --size_; }
    // Down to n values; the chunks stay for reuse.
    void cutBack(std::size_t n) {
        if (n < size_) {
            size_ = n;
        }
    }
    void clear() { size_ = 0; }
    // Gives back the chunks that no value uses.
    void shrinkToFit() { chunks_.resize((size_ + kChunk - 1) >> ChunkBits); }

private:
    std::vector<std::unique_ptr<V[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace tarnwick::common
