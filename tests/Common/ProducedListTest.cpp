/*
 * Checks two lazy lists. ProducedList either holds its elements or runs a producer that hands each
 * element to a visitor anew on every walk. IndexedList either holds its elements or makes element
 * i from a function of i when that element is read. The tests count producer and maker calls to
 * show that nothing is made early and that each walk repeats the work.
 */
#include "Common/ProducedList.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::common {
namespace {

// The elements a walk hands over, and how many times it was walked.
struct Counted {
    // Counts producer runs, so a test can tell a stored result from a fresh walk.
    int walks = 0;
    // The producer captures this, so the Counted must outlive every walk of the list it returns.
    ProducedList<std::string> list() {
        return ProducedList<std::string>([this](const ProducedList<std::string>::Visit& visit) {
            ++walks;
            std::string element;
            for (const char* text : {"a", "bb", "ccc"}) {
                element = text; // one string, refilled: the visitor must not keep a reference
                visit(element);
            }
        });
    }
};

TEST(ProducedList, HeldAndMadeListsWalkTheirElementsInOrder) {
    EXPECT_EQ(elementsOf(ProducedList<std::string>{}), std::vector<std::string>{});
    EXPECT_EQ(elementsOf(ProducedList<std::string>{"x", "y"}), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(elementsOf(ProducedList<std::string>(std::vector<std::string>{"z"})), std::vector<std::string>{"z"});

    Counted counted;
    const ProducedList<std::string> made = counted.list();
    EXPECT_EQ(counted.walks, 0) << "nothing is made before the list is walked";
    EXPECT_EQ(elementsOf(made), (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_EQ(elementsOf(made), (std::vector<std::string>{"a", "bb", "ccc"}));
    // Two walks mean two producer runs, because elements are not kept between walks.
    EXPECT_EQ(counted.walks, 2);
}

TEST(ProducedList, AFailureWhileMakingEndsTheWalkThere) {
    const ProducedList<int> failing([](const ProducedList<int>::Visit& visit) {
        visit(1);
        visit(2);
        throw std::runtime_error("third element");
    });
    std::vector<int> seen;
    // The producer throws after two visits. The exception reaches the caller of forEach, and the
    // two elements already visited stay delivered.
    EXPECT_THROW(failing.forEach([&seen](int element) { seen.push_back(element); }), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(IndexedList, MakesEachElementWhenItIsRead) {
    std::vector<std::size_t> made;
    const IndexedList<std::string> list(4, [&made](std::size_t i) {
        made.push_back(i);
        return std::string(i + 1, 'x');
    });
    EXPECT_EQ(list.size(), 4u);
    EXPECT_FALSE(list.empty());
    // Construction calls the maker for no index. Reading list[2] calls it for index 2 alone,
    // giving std::string(3, 'x').
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(list[2], "xxx");
    EXPECT_EQ(made, std::vector<std::size_t>{2});

    // The iterators and forEachReversed read through the same maker, first in index order and then
    // from the last index down.
    std::vector<std::string> forward(list.begin(), list.end());
    EXPECT_EQ(forward, (std::vector<std::string>{"x", "xx", "xxx", "xxxx"}));
    std::vector<std::string> backward;
    list.forEachReversed([&backward](const std::string& element) { backward.push_back(element); });
    EXPECT_EQ(backward, (std::vector<std::string>{"xxxx", "xxx", "xx", "x"}));
}

TEST(IndexedList, HeldElementsCanBeRefilledInPlace) {
    IndexedList<std::string> list{"a", "b"};
    EXPECT_EQ(list.size(), 2u);
    // held() gives the stored vector itself, so pushes, edits and clear show up in size(), empty()
    // and walks.
    list.held().push_back("c");
    list.held()[0] += "A";
    EXPECT_EQ(list.size(), 3u);
    std::vector<std::string> backward;
    list.forEachReversed([&backward](const std::string& element) { backward.push_back(element); });
    EXPECT_EQ(backward, (std::vector<std::string>{"c", "b", "aA"}));
    list.held().clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(IndexedList<int>{}.empty());
}

} // namespace
} // namespace tarnwick::common
