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

    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray&) = delete;
    ChunkedArray& operator=(const ChunkedArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    V& operator[](std::size_t i) { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    const V& operator[](std::size_t i) const { return chunks_[i >> ChunkBits][i & (kChunk - 1)]; }
    V& back() { return next_[-1]; }
    // Called by nothing, run or tests: the same code as back() above, covered by tests/Common/ChunkedArrayTest.cpp.
    const V& back() const { return next_[-1]; }

    void push_back(const V& value) {
        if (next_ == chunkEnd_) {
            openChunk();
        }
        *next_++ = value;
        ++size_;
    }
    void pop_back() { cutBack(size_ - 1); }
    // Down to n values; the chunks stay for reuse.
    void cutBack(std::size_t n) {
        if (n >= size_) {
            return;
        }
        size_ = n;
        const std::size_t chunk = n >> ChunkBits;
        if ((n & (kChunk - 1)) == 0 && chunk > 0) {
            // At a chunk's start: the last value is the previous chunk's end.
            next_ = chunks_[chunk - 1].get() + kChunk;
            chunkEnd_ = next_;
        } else {
            next_ = chunks_[chunk].get() + (n & (kChunk - 1));
            chunkEnd_ = chunks_[chunk].get() + kChunk;
        }
    }
    void clear() { cutBack(0); }
    // Gives back the chunks that no value uses.
    void shrinkToFit() {
        chunks_.resize((size_ + kChunk - 1) >> ChunkBits);
        if (size_ == 0) {
            next_ = nullptr;
            chunkEnd_ = nullptr;
        }
    }

private:
    void openChunk() {
        const std::size_t chunk = size_ >> ChunkBits;
        if (chunk == chunks_.size()) {
            // Left uninitialised: a page is only taken once it is written.
            chunks_.push_back(std::unique_ptr<V[]>(new V[kChunk]));
        }
        next_ = chunks_[chunk].get();
        chunkEnd_ = next_ + kChunk;
    }

    std::vector<std::unique_ptr<V[]>> chunks_;
    std::size_t size_ = 0;
    V* next_ = nullptr;     // where the next value goes
    V* chunkEnd_ = nullptr; // the end of the chunk next_ is in
};

} // namespace tarnwick::common
