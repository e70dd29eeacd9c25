/*
 * Builds debug-dump renderers: bracketList lays out an open bracket, the items with a separator
 * between neighbours and a close bracket, and hands that sequence to composeShows, which runs each
 * part in order on one text; render runs a renderer on a fresh text.
 */
#include "Parsing/Base/ShowList.hpp"

#include <cstddef>
#include <utility>

namespace tarnwick::parsing::base {

namespace {

Renderer bracketList(std::vector<Renderer> items, const Renderer& separator) {
    std::vector<Renderer> all;
    all.reserve(2 * items.size() + 2);
    all.push_back(showsOpenBracket);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes only between items: 3 items give 7 parts, and no items give just the
        // two brackets.
        if (i > 0) {
            all.push_back(separator);
        }
        all.push_back(std::move(items[i]));
    }
    all.push_back(showsCloseBracket);
    return composeShows(std::move(all));
}

} // namespace

Text render(const Renderer& renderer) {
    Text out;
    renderer(out);
    return out;
}

Renderer composeShows(std::vector<Renderer> renderers) {
    return [renderers = std::move(renderers)](Text& out) {
        for (const Renderer& renderer : renderers) {
            renderer(out);
        }
    };
}

Renderer showsBracketList(std::vector<Renderer> items) {
    return bracketList(std::move(items), showsCommaSpace);
}

Renderer showsBracketListTight(std::vector<Renderer> items) {
    return bracketList(std::move(items), showsComma);
}

} // namespace tarnwick::parsing::base
