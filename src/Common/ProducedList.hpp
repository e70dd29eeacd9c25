#pragma once

// Lists whose elements are made when they are walked, so that a map of any
// size is written without ever being held whole. Both kinds also hold plain
// elements, which is what small lists and tests build by hand. A list made
// on demand may be walked again and then makes the same elements.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace tarnwick::common {

// A list walked front to back: either held, or a walk that hands each
// element to the visitor in turn. An element lives only while the visitor
// runs, so a producer may reuse its storage for the next one.
template <class T>
class ProducedList {
public:
    using Visit = std::function<void(const T&)>;
    using Walk = std::function<void(const Visit&)>;

    ProducedList() = default;
    // Not called by the run (these two): ProducedList's held form, exercised by tests/Common/ProducedListTest.cpp.
    ProducedList(std::vector<T> elements) : held_(std::move(elements)) {}
    ProducedList(std::initializer_list<T> elements) : held_(elements) {}
    explicit ProducedList(Walk walk) : walk_(std::move(walk)) {}

    void forEach(const Visit& visit) const {
        if (walk_) {
            walk_(visit);
            return;
        }
        for (const T& element : held_) {
            visit(element);
        }
    }

private:
    std::vector<T> held_;
    Walk walk_;
};

// A list of known length whose element i is made, each time it is asked
// for, by make(i); or held. It can be read at any index and walked either
// way.
template <class T>
class IndexedList {
public:
    using Make = std::function<T(std::size_t)>;

    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = T;

        Iterator() = default;
        Iterator(const IndexedList* list, std::size_t at) : list_(list), at_(at) {}
        T operator*() const { return (*list_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++at_;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const IndexedList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    IndexedList() = default;
    // Not called by the run (these two): IndexedList's held form, exercised by tests/Common/ProducedListTest.cpp.
    IndexedList(std::vector<T> elements) : held_(std::move(elements)) {}
    IndexedList(std::initializer_list<T> elements) : held_(elements) {}
    IndexedList(std::size_t size, Make make) : size_(size), make_(std::move(make)) {}

    std::size_t size() const { return make_ ? size_ : held_.size(); }
    bool empty() const { return size() == 0; }
    T operator[](std::size_t i) const { return make_ ? make_(i) : held_[i]; }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    // The held elements, for a producer that refills one list in place
    // rather than making a new one for every element it hands on.
    std::vector<T>& held() { return held_; }

    // Last element first; held elements are handed over without a copy.
    template <class Visit>
    void forEachReversed(Visit&& visit) const {
        for (std::size_t i = size(); i-- > 0;) {
            if (make_) {
                visit(make_(i));
            } else {
                visit(held_[i]);
            }
        }
    }

private:
    std::vector<T> held_;
    std::size_t size_ = 0;
    Make make_;
};

// Every element of a list that is known to be small, for reading at leisure.
// Not called by the run: one of Common's operations, exercised by tests/Common/ProducedListTest.cpp.
template <class T>
std::vector<T> elementsOf(const ProducedList<T>& list) {
    std::vector<T> elements;
    list.forEach([&elements](const T& element) { elements.push_back(element); });
    return elements;
}

} // namespace tarnwick::common
