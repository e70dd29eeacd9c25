// A level-parts text through the model reader, then every sequence of the
// model instantiated with all its arguments false and with all true, each
// instance written as a map. A fatal error anywhere is an expected outcome;
// the map text must be well-formed UTF-8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Takes the map text as the writer streams it and checks that it decodes.
class CheckedSink final : public TextSink {
public:
    void put(std::string_view utf8) override {
        scratch_.clear();
        fuzz::check(fuzz::expectFatal([&] { decoder_.feed(utf8, scratch_); }));
    }
    ~CheckedSink() override = default;

private:
    common::StrictUtf8Decoder decoder_;
    std::u32string scratch_;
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

void writeInstance(const levelparts::PreparedSequence& prepared, const std::vector<bool>& values) {
    fuzz::expectFatal([&] {
        vmf::World world;
        levelparts::appendSolids(world.brushes, levelparts::instantiateSequence(prepared, values, {64.0f, -32.5f, 8.0f}));
        CheckedSink sink;
        vmf::showsWorld(world, sink);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u32string text;
    if (!fuzz::expectFatal([&] { text = common::decodeUtf8(fuzz::bytesOf(data, size)); })) {
        return 0;
    }
    std::optional<levelparts::Collection> model;
    if (!fuzz::expectFatal([&] { model.emplace(levelparts::readLevelParts(std::move(text))); })) {
        return 0;
    }
    std::vector<std::u32string> sequenceNames;
    for (const auto& entry : model->data()->sequences) {
        sequenceNames.push_back(entry.first);
    }
    std::sort(sequenceNames.begin(), sequenceNames.end());
    for (const std::u32string& name : sequenceNames) {
        const auto& held = model->data()->sequences.at(name);
        std::vector<std::u32string> arguments;
        if (!held.fault) {
            arguments = parameterNames(*held.value);
        }
        const std::size_t count = arguments.size();
        const levelparts::PreparedSequence prepared = levelparts::prepareSequence(*model, name, std::move(arguments));
        writeInstance(prepared, std::vector<bool>(count, false));
        writeInstance(prepared, std::vector<bool>(count, true));
    }
    return 0;
}
