#pragma once

// Debug printers of tokens and parse trees.
// Nothing here is called by the run; Parsing/Base operations, tested in tests/Parsing/Base/DefinitionsTest.cpp.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Parsing/Base/ParseTree.hpp"
#include "Parsing/Base/ShowList.hpp"

namespace tarnwick::parsing::base {
//
// A token prints as its bracketed prefix (only when it has one), its type,
// "<" image ">@" line ":" column "#" index: [TSpace< >@2:6#8]TA<a>@2:7#9.
// A tree prints on one line: a leaf as number "#" token, a rule as number
// "#" rule type and its children in brackets: 2#RStart[0#TA<a>@1:1#0, ...].
// Images are written verbatim, line breaks included.

namespace detail {

void appendDecimal(Text& out, int32_t value);

template <class T>
void appendToken(Text& out, const std::function<Text(T)>& tokenTypeText, const Token<T>& token) {
    if (token.prefix && !token.prefix->empty()) {
        out += U'[';
        for (std::size_t i = 0; i < token.prefix->size(); ++i) {
            if (i > 0) {
                out += U", ";
            }
            appendToken(out, tokenTypeText, (*token.prefix)[i]);
        }
        out += U']';
    }
    out += tokenTypeText(token.tokType);
    out += U'<';
    out += token.tokImage;
    out += U">@";
    appendDecimal(out, token.tokLine);
    out += U':';
    appendDecimal(out, token.tokColumn);
    out += U'#';
    appendDecimal(out, token.tokIndex);
}

inline Renderer showsText(Text text) {
    return [text = std::move(text)](Text& out) { out += text; };
}

} // namespace detail

// The text is made when the renderer is made, so the renderer does not
// depend on the token living on.
template <class T>
Renderer showToken(std::type_identity_t<std::function<Text(T)>> tokenTypeText, const Token<T>& token) {
    Text text;
    detail::appendToken(text, tokenTypeText, token);
    return detail::showsText(std::move(text));
}

// Walks the tree with an explicit work list: trees nest as deep as the
// grammar interpreter allows, too deep for one stack frame per level.
template <class T, class R>
Renderer showParseTree(std::type_identity_t<std::function<Text(T)>> tokenTypeText,
                       std::type_identity_t<std::function<Text(R)>> ruleTypeText, const ParseTree<T, R>& tree) {
    // A node to print, or (node == nullptr) a fixed text.
    struct Item {
        const ParseTree<T, R>* node;
        const char32_t* literal;
    };
    Text text;
    std::vector<Item> work{Item{&tree, nullptr}};
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        if (item.node == nullptr) {
            text += item.literal;
            continue;
        }
        detail::appendDecimal(text, item.node->nodeNumber());
        text += U'#';
        if (const auto* leaf = std::get_if<NToken<T, R>>(&item.node->node)) {
            detail::appendToken(text, tokenTypeText, leaf->tokToken);
            continue;
        }
        const NRule<T, R>& rule = std::get<NRule<T, R>>(item.node->node);
        text += ruleTypeText(rule.ruleType);
        text += U'[';
        work.push_back(Item{nullptr, U"]"});
        for (std::size_t i = rule.ruleChildren.size(); i-- > 0;) {
            work.push_back(Item{&rule.ruleChildren[i], nullptr});
            if (i > 0) {
                work.push_back(Item{nullptr, U", "});
            }
        }
    }
    return detail::showsText(std::move(text));
}

} // namespace tarnwick::parsing::base
