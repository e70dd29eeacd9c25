#pragma once

// Numbers taken one at a time from the front of a stream of random floats in
// [0, 1). The run's stream never ends; a finite one (in tests) says so.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick::levels {

class FloatStream {
public:
    virtual ~FloatStream() = default;
    // The next number, or nothing when a finite stream has ended.
    virtual std::optional<float> next() = 0;
};

// A finite stream over fixed numbers.
// Not used by the run, whose stream never ends: a Levels stream, exercised by tests/Levels/MazeLevelTest.cpp.
class FixedFloats final : public FloatStream {
public:
    explicit FixedFloats(std::vector<float> numbers) : numbers_(std::move(numbers)) {}
    std::optional<float> next() override {
        if (position_ == numbers_.size()) {
            return std::nullopt;
        }
        return numbers_[position_++];
    }
    std::size_t taken() const { return position_; }

private:
    std::vector<float> numbers_;
    std::size_t position_ = 0;
};

} // namespace tarnwick::levels
