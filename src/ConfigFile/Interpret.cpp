#include "ConfigFile/Interpret.hpp"

#include "Common/FatalError.hpp"
#include "ConfigFile/Literals.hpp"

namespace tarnwick::configfile {

namespace {

using parsing::configfile::RuleType;
using parsing::configfile::TokenType;
using ConfigToken = parsing::base::Token<TokenType>;

// Appends the name's text to a key, after a "." when the key is not empty.
void appendName(std::u32string& key, const ConfigTree& node) {
    if (!node.isRuleNode()) {
        throw FatalError("readAnyName: the name is not a rule node");
    }
    if (!key.empty()) {
        key += U'.';
    }
    for (const ConfigTree& child : node.ruleChildren()) {
        if (child.isTokenNode()) {
            key += child.tokToken().tokImage;
            continue;
        }
        const auto& part = child.ruleChildren();
        if (part.empty()) {
            throw FatalError("readAnyName: a name part without its token");
        }
        key += part.front().tokToken().tokImage;
    }
}

const ConfigToken& valueToken(const ConfigTree& node) {
    if (!node.isTokenNode()) {
        throw FatalError("interpret: the value of an entry is not a token");
    }
    return node.tokToken();
}

const ConfigToken& numberToken(const char* operation, const std::vector<ConfigTree>& children, std::size_t at) {
    if (!children[at].isTokenNode()) {
        throw FatalError(std::string(operation) + ": a component is not a token");
    }
    return children[at].tokToken();
}

const std::vector<ConfigTree>& vectorChildren(const char* operation, const ConfigTree& node, std::size_t least) {
    if (!node.isRuleNode() || node.ruleChildren().size() < least) {
        throw FatalError(std::string(operation) + ": not a vector node");
    }
    return node.ruleChildren();
}

void readStringsInto(const std::u32string& prefix, std::span<const ConfigTree> items, KeyedEntries& out) {
    for (std::size_t i = 0;; i += 3) {
        if (i >= items.size()) {
            throw FatalError("readStrings: the list has no closing bracket");
        }
        if (items[i].isTokenNode()) {
            if (items[i].tokToken().tokType != TokenType::TRBracket) {
                throw FatalError("readStrings: unexpected token in the list");
            }
            return;
        }
        if (i + 2 >= items.size() || !items[i + 2].isTokenNode()) {
            throw FatalError("readStrings: a name without its string");
        }
        out.emplace_back(readAnyName(prefix, items[i]), CEString{readString(items[i + 2].tokToken().tokImage)});
    }
}

void interpretEntry(const std::u32string& prefix, const ConfigTree& node, KeyedEntries& out) {
    const auto& children = node.ruleChildren();
    if (children.size() < 4 || !children.front().isTokenNode()) {
        throw FatalError("interpret: an entry without its type keyword");
    }
    const TokenType kind = children.front().tokToken().tokType;
    if (kind == TokenType::TKeyStrings) {
        readStringsInto(prefix, std::span(children).subspan(2), out);
        return;
    }
    const ConfigTree& value = children[3];
    ConfigEntry entry;
    switch (kind) {
    case TokenType::TKeyBool:
        entry = CEBool{valueToken(value).tokType == TokenType::TKeyTrue};
        break;
    case TokenType::TKeyInt:
        entry = CEInt{readInt(valueToken(value).tokImage)};
        break;
    case TokenType::TKeyLong:
        entry = CELong{readLong(valueToken(value).tokImage)};
        break;
    case TokenType::TKeyFloat:
        entry = CEFloat{readFloat(valueToken(value).tokImage)};
        break;
    case TokenType::TKeyDouble:
        entry = CEDouble{readDouble(valueToken(value).tokImage)};
        break;
    case TokenType::TKeyString:
        entry = CEString{readString(valueToken(value).tokImage)};
        break;
    case TokenType::TKeyVec3:
        entry = CEVec3{readVec3(value)};
        break;
    case TokenType::TKeyRGB:
        entry = CERGB{readVec3(value)};
        break;
    case TokenType::TKeyRGBA: {
        const Vec4 v = readVec4(value);
        entry = CERGBA{{v[0], v[1], v[2]}, v[3]};
        break;
    }
    default:
        throw FatalError("interpret: an entry of no known type");
    }
    out.emplace_back(readAnyName(prefix, children[1]), std::move(entry));
}

} // namespace

KeyedEntries interpret(const std::u32string& prefix, const ConfigTree& node) {
    KeyedEntries out;
    if (node.isTokenNode()) {
        if (node.tokToken().tokType != TokenType::TEOF) {
            throw FatalError("interpret: unexpected token node");
        }
        return out;
    }
    if (node.ruleType() == RuleType::REntry) {
        interpretEntry(prefix, node, out);
        return out;
    }
    if (node.ruleType() != RuleType::RScope) {
        throw FatalError("interpret: unexpected rule node");
    }

    // Scopes nest as deep as the parser allows, so they are walked with an
    // explicit stack. One key buffer serves every level: entering a scope
    // appends its name, leaving it cuts the key back.
    struct Frame {
        std::size_t keyLength; // the key's length outside this scope
        const std::vector<ConfigTree>* children;
        std::size_t next;
    };
    std::u32string key = prefix;
    std::vector<Frame> stack;
    const auto enterScope = [&](const ConfigTree& scope) {
        const auto& children = scope.ruleChildren();
        if (children.empty()) {
            throw FatalError("interpret: a scope without its name");
        }
        const std::size_t outer = key.size();
        appendName(key, children.front());
        stack.push_back({outer, &children, 0});
    };
    enterScope(node);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children->size()) {
            key.resize(top.keyLength);
            stack.pop_back();
            continue;
        }
        const ConfigTree& child = (*top.children)[top.next++];
        if (!child.isRuleNode()) {
            continue;
        }
        if (child.ruleType() == RuleType::RScope) {
            enterScope(child);
        } else if (child.ruleType() == RuleType::REntry) {
            interpretEntry(key, child, out);
        }
    }
    return out;
}

std::u32string readAnyName(const std::u32string& prefix, const ConfigTree& node) {
    std::u32string key = prefix;
    appendName(key, node);
    return key;
}

KeyedEntries readStrings(const std::u32string& prefix, std::span<const ConfigTree> items) {
    KeyedEntries out;
    readStringsInto(prefix, items, out);
    return out;
}

Vec3 readVec3(const ConfigTree& node) {
    const auto& c = vectorChildren("readVec3", node, 7);
    return {readFloat(numberToken("readVec3", c, 2).tokImage), readFloat(numberToken("readVec3", c, 4).tokImage),
            readFloat(numberToken("readVec3", c, 6).tokImage)};
}

Vec4 readVec4(const ConfigTree& node) {
    const auto& c = vectorChildren("readVec4", node, 9);
    return {readFloat(numberToken("readVec4", c, 2).tokImage), readFloat(numberToken("readVec4", c, 4).tokImage),
            readFloat(numberToken("readVec4", c, 6).tokImage), readFloat(numberToken("readVec4", c, 8).tokImage)};
}

} // namespace tarnwick::configfile
