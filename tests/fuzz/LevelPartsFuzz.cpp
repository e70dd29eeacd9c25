// A level-parts text through the model reader as the program loads it (from
// its UTF-8 bytes), then every sequence of the model instantiated with all
// its arguments false and with all true, each instance written as a map. A
// fatal error anywhere is an expected outcome; the map text must be
// well-formed UTF-8. The same text given as code points must give the same
// maps and the same failures.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/TextSink.hpp"
#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/LevelParts/Model.hpp"
#include "Tarnwick/VMF/Writer.hpp"
#include "fuzz/FuzzInput.hpp"

namespace {

using namespace tarnwick;

// Keeps the map text as the writer streams it and checks that it decodes.
class CheckedSink final : public TextSink {
public:
    void put(std::string_view utf8) override {
        scratch_.clear();
        fuzz::check(fuzz::expectFatal([&] { decoder_.feed(utf8, scratch_); }));
        text_.append(utf8);
    }
    const std::string& text() const { return text_; }

private:
    common::StrictUtf8Decoder decoder_;
    std::u32string scratch_;
    std::string text_;
};

// The parameter names of a sequence in the order of their positions.
std::vector<std::u32string> parameterNames(const levelparts::detail::Sequence& sequence) {
    std::vector<std::pair<int32_t, std::u32string>> positioned;
    for (const auto& [name, position] : sequence.parameters) {
        positioned.emplace_back(position.value, name);
    }
    std::sort(positioned.begin(), positioned.end());
    std::vector<std::u32string> names;
    for (auto& entry : positioned) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

// The map of one instance, or its failure.
std::string writeInstance(const levelparts::PreparedSequence& prepared, const std::vector<bool>& values) {
    CheckedSink sink;
    const std::optional<std::string> failure = fuzz::fatalMessage([&] {
        std::vector<vmf::Brush> solids;
        levelparts::appendSolids(solids, levelparts::instantiateSequence(prepared, values, {64.0f, -32.5f, 8.0f}));
        vmf::showsWorld(vmf::World{std::move(solids), {}, {}}, sink);
    });
    return failure ? "failed: " + *failure : sink.text();
}

// What the model gives: its failure, or every sequence's two instances.
std::vector<std::string> modelOutcome(const std::function<levelparts::Collection()>& read) {
    std::optional<levelparts::Collection> model;
    if (const auto failure = fuzz::fatalMessage([&] { model.emplace(read()); })) {
        return {*failure};
    }
    std::vector<std::u32string> sequenceNames;
    for (const auto& entry : model->data()->sequences) {
        sequenceNames.push_back(entry.first);
    }
    std::sort(sequenceNames.begin(), sequenceNames.end());
    std::vector<std::string> outcome;
    for (const std::u32string& name : sequenceNames) {
        const auto& held = model->data()->sequences.at(name);
        std::vector<std::u32string> arguments;
        if (!held.fault) {
            arguments = parameterNames(*held.value);
        }
        const std::size_t count = arguments.size();
        const levelparts::PreparedSequence prepared = levelparts::prepareSequence(*model, name, std::move(arguments));
        outcome.push_back(writeInstance(prepared, std::vector<bool>(count, false)));
        outcome.push_back(writeInstance(prepared, std::vector<bool>(count, true)));
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::bytesOf(data, size));
    std::u32string text;
    if (!fuzz::expectFatal([&] { text = common::decodeUtf8(bytes); })) {
        return 0;
    }
    const std::vector<std::string> fromBytes = modelOutcome([&] { return levelparts::readLevelPartsUtf8(bytes); });
    const std::vector<std::string> fromCodePoints = modelOutcome([&] { return levelparts::readLevelParts(text); });
    fuzz::check(fromBytes == fromCodePoints);
    return 0;
}
