#include "Support/AllocationProbe.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global operator new of the test binary; kept in a unit of its
// own so that no caller is compiled against these bodies.
namespace {
std::atomic<std::size_t> largest{0};
}

void* operator new(std::size_t size) {
    std::size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarnwick::testing {

void resetLargestAllocation() { largest = 0; }
std::size_t largestAllocation() { return largest.load(); }

} // namespace tarnwick::testing
