#pragma once

// From the parse tree of a configuration file to (dotted key, entry) pairs.
// The trees come from the configuration parser; a shape it never builds is
// an internal error. Every operation takes a node of a parsed text
// (ConfigNode) or of a tree of records (ConfigRecord) alike.

#include <string>
#include <utility>
#include <vector>

#include "ConfigFile/ConfigEntry.hpp"
#include "Parsing/ConfigFile/Parser.hpp"

namespace tarnwick::configfile {

using parsing::configfile::ConfigNode;
using parsing::configfile::ConfigNodes;
using parsing::configfile::ConfigRecord;
using parsing::configfile::ConfigTree;

using KeyedEntries = std::vector<std::pair<std::u32string, ConfigEntry>>;

// The definitions of one top-level node in file order: a scope's nested
// definitions under its key, one pair per entry, one per listed string, and
// nothing for the end-of-input token. Nesting is walked without recursion.
// Not called by the run: one of ConfigFile's operations, run on records by tests/ConfigFile/InterpretTest.cpp.
template <class Node>
KeyedEntries interpret(const std::u32string& prefix, const Node& node);

// Adds the definitions of one top-level node to the map as they are met,
// each in front of its key's earlier ones. Keys are reached part by part
// from `scope` (the map's root at top level), so no key text is built.
void insertDefinitions(ConfigMap& map, ConfigMap::Key scope, const ConfigNode& node);

// The prefix and the name's text joined by "." (the name alone at top level).
// Not called by the run: one of ConfigFile's operations, run on records by tests/ConfigFile/InterpretTest.cpp.
template <class Node>
std::u32string readAnyName(const std::u32string& prefix, const Node& node);

// The pairs of a "strings" list, given the entry's children after "[".
// Not called by the run: one of ConfigFile's operations, exercised by tests/ConfigFile/InterpretTest.cpp.
KeyedEntries readStrings(const std::u32string& prefix, const std::vector<ConfigRecord>& items);

template <class Node>
Vec3 readVec3(const Node& node);
template <class Node>
Vec4 readVec4(const Node& node);

} // namespace tarnwick::configfile
