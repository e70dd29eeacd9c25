#include "Levels/SpanningTreeWalk.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "Common/FatalError.hpp"

namespace tarnwick::levels {

int64_t pickIndex(int64_t n, float r) {
    if (!(r >= 0.0f && r < 1.0f)) {
        throw FatalError("Random pick: a number of the stream lies outside [0, 1)");
    }
    if (n < 0 || n >= (int64_t{1} << 40)) {
        throw FatalError("Random pick: cannot pick among " + std::to_string(n) + " entries");
    }
    if (r == 0.0f) {
        return 0;
    }
    // r = significand * 2^(exponent - 24) with a 24-bit significand, so the
    // product is a 64-bit integer product and a shift.
    int exponent = 0;
    const float fraction = std::frexp(r, &exponent);
    const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 24));
    const int shift = 24 - exponent;
    if (shift >= 64) {
        return 0;
    }
    return static_cast<int64_t>((static_cast<uint64_t>(n) * significand) >> shift);
}

namespace {

void appendCandidates(const MazeGraph& graph, int64_t c, std::vector<FrontierEdge>& out) {
    const int32_t index = graph.index(c);
    for (const MazeEdge& edge : graph.edges(c)) {
        if (edge.open || graph.visited(edge.target)) {
            continue;
        }
        out.push_back(FrontierEdge{index, edge.slot, edge.target});
    }
}

// The frontier as entries under keys that never change: every batch takes
// the keys just below the previous one, so ascending key order is frontier
// order. A bit per key marks the live entries, a Fenwick tree over words of
// 64 bits counts them and finds the word that holds the i-th, and each cell
// chains the keys of the entries that lead into it, so entering a cell drops
// them all at once.
template <class Key>
class Frontier {
public:
    Frontier(std::size_t capacity, std::size_t cells)
        : live_(capacity / 64 + 1, 0), tree_(live_.size() + 1, 0), entries_(capacity), nextSameTarget_(capacity),
          firstByTarget_(cells, none), next_(capacity) {
        while (topStep_ <= live_.size() / 2) {
            topStep_ *= 2;
        }
    }

    std::size_t size() const { return size_; }

    // Puts the batch in front of every entry now in the frontier.
    void pushFront(const std::vector<FrontierEdge>& batch) {
        next_ -= batch.size();
        std::size_t key = next_;
        for (const FrontierEdge& entry : batch) {
            const auto target = static_cast<std::size_t>(entry.target);
            entries_[key] = entry;
            nextSameTarget_[key] = firstByTarget_[target];
            firstByTarget_[target] = static_cast<Key>(key);
            live_[key / 64] |= uint64_t{1} << (key % 64);
            add(key / 64, 1);
            ++key;
        }
        size_ += batch.size();
    }

    // Every entry that leads into target is still live: entries leave only
    // when their target is entered, and a visited cell gets no new ones.
    void dropInto(int32_t target) {
        Key& first = firstByTarget_[static_cast<std::size_t>(target)];
        for (Key key = first; key != none; key = nextSameTarget_[key]) {
            live_[key / 64] &= ~(uint64_t{1} << (key % 64));
            add(key / 64, ~uint64_t{0});
            --size_;
        }
        first = none;
    }

    // The entry at position i (from 0) of the frontier; i < size().
    const FrontierEdge& at(std::size_t i) const {
        std::size_t word = 0; // the words below it are counted off
        uint64_t remaining = i;
        for (std::size_t step = topStep_; step != 0; step /= 2) {
            if (word + step < tree_.size() && tree_[word + step] <= remaining) {
                word += step;
                remaining -= tree_[word];
            }
        }
        uint64_t bits = live_[word];
        for (; remaining != 0; --remaining) {
            bits &= bits - 1;
        }
        return entries_[64 * word + static_cast<std::size_t>(std::countr_zero(bits))];
    }

private:
    static constexpr Key none = std::numeric_limits<Key>::max();

    void add(std::size_t word, uint64_t delta) {
        for (std::size_t i = word + 1; i < tree_.size(); i += i & (~i + 1)) {
            tree_[i] += delta;
        }
    }

    std::vector<uint64_t> live_;
    std::vector<uint64_t> tree_; // 1-based, over the words of live_
    std::vector<FrontierEdge> entries_;
    std::vector<Key> nextSameTarget_;
    std::vector<Key> firstByTarget_;
    std::size_t next_;
    std::size_t size_ = 0;
    std::size_t topStep_ = 1;
};

void checkTargets(const MazeGraph& graph, const std::vector<FrontierEdge>& entries) {
    for (const FrontierEdge& entry : entries) {
        (void)graph.index(entry.target);
    }
}

template <class Key>
MazeGraph walk(MazeGraph graph, const std::vector<FrontierEdge>& initial, FloatStream& stream,
               std::size_t capacity) {
    Frontier<Key> frontier(capacity, graph.size());
    checkTargets(graph, initial);
    frontier.pushFront(initial);
    std::vector<FrontierEdge> batch;
    while (frontier.size() != 0) {
        const std::optional<float> r = stream.next();
        if (!r) {
            throw FatalError("Random tree walk: the stream of random numbers ended before the walk");
        }
        const auto i = static_cast<std::size_t>(pickIndex(static_cast<int64_t>(frontier.size()), *r));
        const FrontierEdge entry = frontier.at(i);
        graph.openEdge(entry.cell, entry.slot);
        graph.setVisited(entry.cell);
        graph.setVisited(entry.target);
        frontier.dropInto(entry.target);
        batch.clear();
        appendCandidates(graph, entry.target, batch);
        frontier.pushFront(batch);
    }
    return graph;
}

} // namespace

std::vector<FrontierEdge> cellCandidates(const MazeGraph& graph, int64_t c) {
    std::vector<FrontierEdge> out;
    appendCandidates(graph, c, out);
    return out;
}

MazeGraph randomTreeWalk(MazeGraph graph, const std::vector<FrontierEdge>& frontier, FloatStream& stream) {
    // Every cell is entered at most once and then adds at most its edges.
    const std::size_t capacity = frontier.size() + graph.edgeCount();
    if (capacity < std::numeric_limits<uint32_t>::max()) {
        return walk<uint32_t>(std::move(graph), frontier, stream, capacity);
    }
    return walk<uint64_t>(std::move(graph), frontier, stream, capacity);
}

MazeGraph startTreeWalk(MazeGraph graph, FloatStream& stream) {
    std::vector<FrontierEdge> frontier;
    for (std::size_t c = 0; c < graph.size(); ++c) {
        if (graph.visited(static_cast<int64_t>(c))) {
            appendCandidates(graph, static_cast<int64_t>(c), frontier);
        }
    }
    return randomTreeWalk(std::move(graph), frontier, stream);
}

} // namespace tarnwick::levels
