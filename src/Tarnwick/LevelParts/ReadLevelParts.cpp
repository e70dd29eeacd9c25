#include <memory>
#include <string>
#include <utility>

#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/LevelParts/Reader.hpp"

namespace tarnwick::levelparts {

using namespace detail;

// Every sequence is read at load, each fault held where it belongs, and the
// parse tree is dropped: a later use sees exactly what reading on first use
// would have found, and instantiation never walks the tree again.
Collection readLevelParts(std::u32string text) {
    return readLevelPartsUtf8(common::packAndFree(text));
}

Collection readLevelPartsUtf8(std::string text) {
    const parsing::tarnwick::PartsTree tree = parsing::tarnwick::parsePartsUtf8(std::move(text));
    return readCollection(tree.root());
}

Collection detail::readCollection(const PartsNode& root) {
    using parsing::tarnwick::RuleType;
    const auto declarations = root.ruleChildren();
    const auto is = [](const PartsNode& node, RuleType rule) { return node.isRuleNode() && node.ruleType() == rule; };
    const auto sequenceName = [](const PartsNode& node) {
        const auto children = node.ruleChildren();
        auto name = children.begin();
        ++name;
        return readAnyName(*name);
    };

    auto data = std::make_shared<CollectionData>();
    std::vector<std::u32string> materialNames;
    for (const PartsNode& node : declarations) {
        if (is(node, RuleType::RMaterial)) {
            auto [name, material] = readMaterial(node);
            materialNames.push_back(std::move(name));
            data->materials.push_back(std::move(material));
        }
    }
    const NameTable materialIndex = nameTable(materialNames, duplicateMaterialError);
    materialNames = {};

    // The names first, so that one given twice is known before anything is
    // read; then each sequence with a name of its own.
    for (const PartsNode& node : declarations) {
        if (is(node, RuleType::RSequence)) {
            std::u32string name = sequenceName(node);
            auto [entry, inserted] = data->sequences.try_emplace(std::move(name));
            if (!inserted && !entry->second.fault) {
                entry->second.fault = makeFault("duplicate sequence \"" + toUtf8(entry->first) + "\"");
            }
        }
    }
    for (const PartsNode& node : declarations) {
        if (is(node, RuleType::RSequence)) {
            auto& entry = data->sequences.find(sequenceName(node))->second;
            if (!entry.fault) {
                entry.value = std::make_shared<const Sequence>(readSequence(node, data->materials, materialIndex));
            }
        }
    }
    return Collection(std::move(data));
}

} // namespace tarnwick::levelparts
