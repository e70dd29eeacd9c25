#pragma once

// Renderers for debug dumps: lists of already rendered items in brackets,
// separated by ", " or by a bare ",".
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/ShowListTest.cpp.

#include <functional>
#include <string>
#include <vector>

namespace tarnwick::parsing::base {

using Text = std::u32string;

// Appends its own text to `out`: called before whatever follows it writes
// its text, it puts that text in front of what follows.
using Renderer = std::function<void(Text& out)>;

// The renderer's text alone.
Text render(const Renderer& renderer);

inline const Renderer showsOpenBracket = [](Text& out) { out += U'['; };
inline const Renderer showsCloseBracket = [](Text& out) { out += U']'; };
inline const Renderer showsCommaSpace = [](Text& out) { out += U", "; };
inline const Renderer showsComma = [](Text& out) { out += U','; };

// The texts of the renderers in list order.
Renderer composeShows(std::vector<Renderer> renderers);

// "[a, b, c]"; no items give "[]".
Renderer showsBracketList(std::vector<Renderer> items);

// "[a,b,c]".
Renderer showsBracketListTight(std::vector<Renderer> items);

} // namespace tarnwick::parsing::base
