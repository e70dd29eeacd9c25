#pragma once

// Loading the configuration map.

#include <string>
#include <string_view>

#include "ConfigFile/ConfigEntry.hpp"
#include "Parsing/ConfigFile/Parser.hpp"

namespace tarnwick::configfile {

// Adds the definitions of the root's children (top-level scopes and entries
// in file order, then the end-of-input token): each definition goes in front
// of its key's earlier ones, as it is met.
ConfigMap insertEntries(const parsing::configfile::ConfigNodes& nodes, ConfigMap map);

// The map of a whole configuration text; every lexical and syntax error of
// the text ends the run before anything is inserted. The code points are let
// go once the text is in the form the parse reads.
// Not called by the run (it uses readConfigUtf8): ConfigFile's operation, exercised by tests/ConfigFile/StoreTest.cpp.
ConfigMap readConfig(std::u32string text);

// The same for the text as UTF-8 bytes, as a file's text is read: it is
// parsed where it lies, with no copy.
ConfigMap readConfigUtf8(std::string_view text);

} // namespace tarnwick::configfile
