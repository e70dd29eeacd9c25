#pragma once

// The readers that turn a level-parts parse tree into the model. They hold no
// state; what a model can get wrong beyond its syntax is held as a fault in
// the value it spoils, never raised here. They walk the parsed text's views
// child by child, so reading makes no copies of the tree.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Parsing/Tarnwick/Parser.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/LevelParts/Model.hpp"

namespace tarnwick::levelparts::detail {

using parsing::tarnwick::PartsNode;
using parsing::tarnwick::PartsNodes;
using NodeIt = PartsNodes::iterator;

using NameTable = std::unordered_map<std::u32string, Held<int32_t>>;

// Names, numbers, vectors and material declarations.
std::u32string readAnyName(const PartsNode& node);
std::pair<std::u32string, Material> readMaterial(const PartsNode& node);
float readVec1(const PartsNode& node);
Vec2 readVec2(const PartsNode& node);
Vec3 readVec3(const PartsNode& node);
// The terms of an mUAdd or mVAdd, from the child after its "(" to its ")".
AxisSum readAxisSum(NodeIt at, NodeIt end, const std::u32string& sequenceName);
std::string duplicateMaterialError(const std::u32string& name);

// The names of a table, each with its position; a name given twice holds
// the fault `duplicate(name)` instead.
NameTable nameTable(const std::vector<std::u32string>& names, std::string (*duplicate)(const std::u32string&));

// The collection of a parsed file.
Collection readCollection(const PartsNode& root);

// A sequence's parameters and contents, from its node.
Sequence readSequence(const PartsNode& node, const std::vector<Material>& materials, const NameTable& materialIndex);

} // namespace tarnwick::levelparts::detail
