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
    return readLevelPartsUtf8(common::packCodePoints(text));
}

Collection readLevelPartsUtf8(std::string text) {
    const parsing::tarnwick::PartsTree tree = parsing::tarnwick::parsePartsUtf8(std::move(text));
    return readCollection(tree.root());
}

Collection detail::readCollection(const PartsNode& root) {
    const std::vector<PartsNode> declarations = childrenOf(root);

    auto data = std::make_shared<CollectionData>();
    std::vector<std::u32string> materialNames;
    for (auto& [name, material] : readMaterials(declarations)) {
        materialNames.push_back(std::move(name));
        data->materials.push_back(std::move(material));
    }
    const NameTable materialIndex = nameTable(materialNames, duplicateMaterialError);

    std::unordered_map<std::u32string, std::vector<PartsNode>> byName;
    std::vector<std::u32string> order;
    for (const PartsNode& node : declarations) {
        if (node.isRuleNode() && node.ruleType() == parsing::tarnwick::RuleType::RSequence) {
            std::u32string name = readAnyName(childrenOf(node).at(1));
            auto& nodes = byName[name];
            if (nodes.empty()) {
                order.push_back(std::move(name));
            }
            nodes.push_back(node);
        }
    }
    for (const std::u32string& name : order) {
        const auto& nodes = byName[name];
        Held<std::shared_ptr<const Sequence>> entry;
        if (nodes.size() > 1) {
            entry.fault = makeFault("duplicate sequence \"" + toUtf8(name) + "\"");
        } else {
            entry.value = std::make_shared<const Sequence>(readSequence(childrenOf(nodes.front()), data->materials, materialIndex));
        }
        data->sequences.emplace(name, std::move(entry));
    }
    return Collection(std::move(data));
}

} // namespace tarnwick::levelparts
