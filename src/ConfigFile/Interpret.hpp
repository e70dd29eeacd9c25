#pragma once

// From the parse tree of a configuration file to (dotted key, entry) pairs.
// The trees come from the configuration parser; a shape it never builds is
// an internal error.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ConfigFile/ConfigEntry.hpp"
#include "Parsing/ConfigFile/Parser.hpp"

namespace tarnwick::configfile {

using parsing::configfile::ConfigTree;

using KeyedEntries = std::vector<std::pair<std::u32string, ConfigEntry>>;

// The definitions of one top-level node in file order: a scope's nested
// definitions under its key, one pair per entry, one per listed string, and
// nothing for the end-of-input token. Nesting is walked without recursion.
KeyedEntries interpret(const std::u32string& prefix, const ConfigTree& node);

// The prefix and the name's text joined by "." (the name alone at top level).
std::u32string readAnyName(const std::u32string& prefix, const ConfigTree& node);

// The pairs of a "strings" list, given the entry's children after "[".
KeyedEntries readStrings(const std::u32string& prefix, std::span<const ConfigTree> items);

Vec3 readVec3(const ConfigTree& node);
Vec4 readVec4(const ConfigTree& node);

} // namespace tarnwick::configfile
