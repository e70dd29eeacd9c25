/*
 * Checks ChunkedArray against a std::vector kept in step with it. Even-numbered steps push that
 * many fresh values and odd-numbered steps cut back to that many. After every step the sizes, each
 * element, back() and the address of element 0 must agree. The end then tries pop_back,
 * shrinkToFit, a push after shrinking, clear, and a push after clearing.
 */
#include "Common/ChunkedArray.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tarnwick::common {
namespace {

// Values stay where they were put across chunk boundaries, cutting back
// and growing again, whatever the size; a value's address never moves.
TEST(ChunkedArray, HoldsWhatWasPutAcrossChunksAndCuts) {
    ChunkedArray<uint32_t, 3> array;
    std::vector<uint32_t> model;
    const uint32_t* first = nullptr;
    // Traced, the sizes run 1, 1, 9, 9, 25, 17, 20, 20, 20, 20, 28, 24. A cut above the size, such
    // as 40 with 20 held, leaves the array as it is, which model.resize with std::min mirrors.
    const std::size_t steps[] = {1, 7, 8, 9, 16, 17, 3, 40, 0, 64, 8, 24};
    uint32_t next = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        if (i % 2 == 0) {
            for (std::size_t n = 0; n < steps[i]; ++n) {
                array.push_back(next);
                model.push_back(next++);
            }
        } else {
            array.cutBack(steps[i]);
            model.resize(std::min(model.size(), steps[i]));
        }
        if (first == nullptr && !array.empty()) {
            // Taken once, at the first step that leaves a value, so every later push or cut is
            // checked for moving element 0.
            first = &array[0];
        }
        ASSERT_EQ(array.size(), model.size());
        for (std::size_t j = 0; j < model.size(); ++j) {
            ASSERT_EQ(array[j], model[j]) << "step " << i << " at " << j;
        }
        if (!model.empty()) {
            EXPECT_EQ(array.back(), model.back());
            EXPECT_EQ(&array[0], first);
        }
    }
    array.pop_back();
    model.pop_back();
    array.shrinkToFit();
    array.push_back(99);
    model.push_back(99);
    ASSERT_EQ(array.size(), model.size());
    EXPECT_EQ(array.back(), 99u);
    array.clear();
    EXPECT_TRUE(array.empty());
    array.push_back(5);
    EXPECT_EQ(array[0], 5u);
}

} // namespace
} // namespace tarnwick::common
