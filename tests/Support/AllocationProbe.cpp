#include "Support/AllocationProbe.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// Replaces the global operator new of the test binary; kept in a unit of its
// own so that no caller is compiled against these bodies. Each block carries
// its size in front, so that freeing it can count it off.
namespace {

std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Keeps the block behind the header aligned as operator new promises.
constexpr std::size_t header = alignof(std::max_align_t);

void raise(std::atomic<std::size_t>& mark, std::size_t value) {
    std::size_t seen = mark.load();
    while (value > seen && !mark.compare_exchange_weak(seen, value)) {
    }
}

} // namespace

void* operator new(std::size_t size) {
    raise(largest, size);
    if (size <= SIZE_MAX - header) {
        if (void* block = std::malloc(size + header)) {
            *static_cast<std::size_t*>(block) = size;
            raise(peak, live += size);
            return static_cast<char*>(block) + header;
        }
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    if (p != nullptr) {
        void* block = static_cast<char*>(p) - header;
        live -= *static_cast<std::size_t*>(block);
        std::free(block);
    }
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace tarnwick::testing {

void resetLargestAllocation() { largest = 0; }
std::size_t largestAllocation() { return largest.load(); }

std::size_t liveBytes() { return live.load(); }
void resetPeakLiveBytes() { peak = live.load(); }
std::size_t peakLiveBytes() { return peak.load(); }

} // namespace tarnwick::testing
