/*
 * Turns configuration parse trees into keyed entries through one walk, interpretInto, written once
 * over a key policy. TextKeys builds each key as text and collects (key, entry) pairs, while
 * MapKeys reaches nodes of a ConfigMap and puts each entry in front of its key's earlier ones.
 * Scopes are walked with an explicit stack, entries go through interpretEntry and "strings" lists
 * through readStringsInto. imageOf gives a token's code-point or byte form, which picks the
 * literal reader's overload.
 */
#include "ConfigFile/Interpret.hpp"

#include <array>
#include <cstddef>
#include <iterator>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "ConfigFile/Literals.hpp"

namespace tarnwick::configfile {

namespace {

using parsing::configfile::RuleType;
using parsing::configfile::TokenType;

// Where the keys go: as texts in one buffer, each key a length of it (every
// key extends the one of its scope, which stays in place while the scope is
// open), or as nodes of a map's key tree.
class TextKeys {
public:
    using Key = std::size_t;
    // The buffer starts as the prefix, so start() is its length. Extending truncates to the parent
    // key's length first, so siblings reuse their scope's text: with an empty prefix, extend(0,
    // "a") gives "a" and key 1, then extend(1, "b") gives "a.b" and key 3. A key's text holds only
    // until a shorter key is extended over it, which is why add copies it at once.
    explicit TextKeys(const std::u32string& prefix) : buffer_(prefix) {}
    Key start() const { return buffer_.size(); }
    Key extend(Key key, std::u32string_view part) {
        buffer_.resize(key);
        if (key != 0) {
            buffer_ += U'.';
        }
        buffer_ += part;
        return buffer_.size();
    }
    Key extend(Key key, std::string_view part) { return extend(key, common::unpackCodePoints(part)); }
    void add(Key key, ConfigEntry entry) { out_.emplace_back(buffer_.substr(0, key), std::move(entry)); }
    std::u32string text(Key key) const { return buffer_.substr(0, key); }
    KeyedEntries take() { return std::move(out_); }

private:
    std::u32string buffer_;
    KeyedEntries out_;
};

class MapKeys {
public:
    using Key = ConfigMap::Key;
    // extend takes either form of part and passes it to the matching child overload. add puts the
    // entry at the front, so a later definition of the same key is read first.
    explicit MapKeys(ConfigMap& map) : map_(map) {}
    template <class Part>
    Key extend(Key key, Part part) {
        return map_.child(key, part);
    }
    void add(Key key, ConfigEntry entry) { map_.entriesOf(key).push_front(std::move(entry)); }

private:
    ConfigMap& map_;
};

// A token's image as its node holds it: code points in a record, the bytes
// of the text in a parsed text's view.
template <class T>
std::u32string_view imageOf(const parsing::base::Token<T>& token) {
    return token.tokImage;
}

template <class T>
std::string_view imageOf(const parsing::base::TokenView<T>& token) {
    return token.tokImage.bytes();
}

template <class Node>
decltype(auto) tokenOf(const Node& node, const char* what) {
    // Throws the caller's message when the node is not a token; decltype(auto) returns exactly
    // what tokToken returns, reference or not.
    if (!node.isTokenNode()) {
        throw FatalError(what);
    }
    return node.tokToken();
}

// The key of a name node under `key`: its parts one after another.
template <class Keys, class Node>
typename Keys::Key extendByName(Keys& keys, typename Keys::Key key, const Node& node) {
    // The name's children alternate part rules and "." tokens, and each part's token is its first
    // child. For "a.b" the key is extended by "a", then by "b"; a name with no children leaves the
    // key as it is.
    if (!node.isRuleNode()) {
        throw FatalError("readAnyName: the name is not a rule node");
    }
    for (const auto& child : node.ruleChildren()) {
        if (child.isTokenNode()) {
            continue; // the "." between parts
        }
        const auto& part = child.ruleChildren();
        if (part.empty()) {
            throw FatalError("readAnyName: a name part without its token");
        }
        key = keys.extend(key, imageOf(part.front().tokToken()));
    }
    return key;
}

template <class Node>
float numberAt(const char* operation, const Node& component) {
    if (!component.isTokenNode()) {
        throw FatalError(std::string(operation) + ": a component is not a token");
    }
    return readFloat(imageOf(component.tokToken()));
}

// The numbers of a vector node: "vec3" or "vec4", "(", then a number at
// every other child.
template <std::size_t N, class Node>
std::array<float, N> readNumbers(const char* operation, const Node& node) {
    if (!node.isRuleNode()) {
        throw FatalError(std::string(operation) + ": not a vector node");
    }
    const auto& children = node.ruleChildren();
    // Counting stops at 2N+1, which is all the check needs. For vec3 ( 1 , 2 , 3 ) the numbers are
    // children 2, 4 and 6, so seven children are required; the last ++at may reach end but never
    // dereferences it.
    std::size_t count = 0;
    for (auto it = children.begin(); it != children.end() && count < 2 * N + 1; ++it) {
        ++count;
    }
    if (count < 2 * N + 1) {
        throw FatalError(std::string(operation) + ": not a vector node");
    }
    std::array<float, N> out{};
    auto at = children.begin();
    ++at;
    for (std::size_t i = 0; i < N; ++i) {
        ++at;
        out[i] = numberAt(operation, *at);
        ++at;
    }
    return out;
}

// The "strings" items from the one after "[" on: name, ":", string, ...,
// then "]".
template <class Keys, class It>
void readStringsInto(Keys& keys, typename Keys::Key prefix, It at, It end) {
    for (;;) {
        if (at == end) {
            throw FatalError("readStrings: the list has no closing bracket");
        }
        const auto& name = *at;
        // A token where a name belongs ends the list if it is "]"; any other token is an error.
        if (name.isTokenNode()) {
            if (name.tokToken().tokType != TokenType::TRBracket) {
                throw FatalError("readStrings: unexpected token in the list");
            }
            return;
        }
        ++at;
        // Steps over the child after the name to the string, which must be a token; the key is
        // extended only after this check.
        if (at == end || ++at == end || !(*at).isTokenNode()) {
            throw FatalError("readStrings: a name without its string");
        }
        const auto& text = *at;
        ++at;
        const typename Keys::Key key = extendByName(keys, prefix, name);
        keys.add(key, CEString{readString(imageOf(text.tokToken()))});
    }
}

template <class Keys, class Node>
void interpretEntry(Keys& keys, typename Keys::Key prefix, const Node& node) {
    const auto& children = node.ruleChildren();
    auto at = children.begin();
    const auto end = children.end();
    std::size_t count = 0;
    // At least four children are needed: the type keyword, the name, the child after the name, and
    // the value at child 3. For "strings" the child after the keyword is skipped as well, and the
    // items start at child 2.
    for (auto it = children.begin(); it != end && count < 4; ++it) {
        ++count;
    }
    if (count < 4 || !(*at).isTokenNode()) {
        throw FatalError("interpret: an entry without its type keyword");
    }
    const TokenType kind = (*at).tokToken().tokType;
    ++at;
    if (kind == TokenType::TKeyStrings) {
        readStringsInto(keys, prefix, ++at, end);
        return;
    }
    const auto& name = *at;
    ++at;
    ++at;
    const auto& value = *at;
    ConfigEntry entry;
    const char* notToken = "interpret: the value of an entry is not a token";
    switch (kind) {
    case TokenType::TKeyBool:
        // Any value token other than the true keyword reads as false.
        entry = CEBool{tokenOf(value, notToken).tokType == TokenType::TKeyTrue};
        break;
    case TokenType::TKeyInt:
        // Integer literals go through wrapping readers, so an out-of-range value wraps instead of
        // failing.
        entry = CEInt{readInt(imageOf(tokenOf(value, notToken)))};
        break;
    case TokenType::TKeyLong:
        entry = CELong{readLong(imageOf(tokenOf(value, notToken)))};
        break;
    case TokenType::TKeyFloat:
        entry = CEFloat{readFloat(imageOf(tokenOf(value, notToken)))};
        break;
    case TokenType::TKeyDouble:
        entry = CEDouble{readDouble(imageOf(tokenOf(value, notToken)))};
        break;
    case TokenType::TKeyString:
        entry = CEString{readString(imageOf(tokenOf(value, notToken)))};
        break;
    case TokenType::TKeyVec3:
        entry = CEVec3{readVec3(value)};
        break;
    case TokenType::TKeyRGB:
        entry = CERGB{readVec3(value)};
        break;
    case TokenType::TKeyRGBA: {
        const Vec4 v = readVec4(value);
        // The four numbers split into an RGB colour and its alpha.
        entry = CERGBA{{v[0], v[1], v[2]}, v[3]};
        break;
    }
    default:
        throw FatalError("interpret: an entry of no known type");
    }
    // The value is read before the key is extended, so with MapKeys a malformed value throws
    // before any key node is added.
    keys.add(extendByName(keys, prefix, name), std::move(entry));
}

template <class Keys, class Node>
void interpretInto(Keys& keys, typename Keys::Key prefix, const Node& node) {
    // A top-level token must be the end-of-input token, which yields nothing; a lone entry is read
    // straight under the prefix.
    if (node.isTokenNode()) {
        if (node.tokToken().tokType != TokenType::TEOF) {
            throw FatalError("interpret: unexpected token node");
        }
        return;
    }
    if (node.ruleType() == RuleType::REntry) {
        interpretEntry(keys, prefix, node);
        return;
    }
    if (node.ruleType() != RuleType::RScope) {
        throw FatalError("interpret: unexpected rule node");
    }

    // Scopes nest as deep as the file does, so they are walked with an
    // explicit stack of open scopes, each with its key and next child.
    using Children = decltype(node.ruleChildren());
    using It = decltype(std::declval<const Children&>().begin());
    struct Frame {
        typename Keys::Key key;
        It next;
        It end;
    };
    std::vector<Frame> stack;
    // The scope's key comes from its first child, its name. Its children are then walked from the
    // first, and tokens and any rule that is neither scope nor entry are passed over.
    const auto enterScope = [&](const auto& scope, typename Keys::Key outer) {
        const Children children = scope.ruleChildren();
        if (children.empty()) {
            throw FatalError("interpret: a scope without its name");
        }
        stack.push_back(Frame{extendByName(keys, outer, *children.begin()), children.begin(), children.end()});
    };
    enterScope(node, prefix);
    // Depth first in file order: a scope a holding entry x and scope b with entry y yields a.x,
    // then a.b.y. A frame is popped once its children run out.
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.end) {
            stack.pop_back();
            continue;
        }
        const auto& child = *top.next;
        // The parent's iterator moves on before a nested scope is pushed, so the parent resumes
        // after that scope when the nested frame is popped.
        ++top.next;
        if (!child.isRuleNode()) {
            continue;
        }
        if (child.ruleType() == RuleType::RScope) {
            // top.key is copied into the by-value argument before push_back, which may move the
            // stack's frames; `top` is not used again in this pass.
            enterScope(child, top.key);
        } else if (child.ruleType() == RuleType::REntry) {
            interpretEntry(keys, top.key, child);
        }
    }
}

} // namespace

template <class Node>
KeyedEntries interpret(const std::u32string& prefix, const Node& node) {
    // Keys start at the prefix's length, so every pair's key begins with the prefix.
    TextKeys keys(prefix);
    interpretInto(keys, keys.start(), node);
    return keys.take();
}

void insertDefinitions(ConfigMap& map, ConfigMap::Key scope, const ConfigNode& node) {
    // Entries go straight into the map; no pairs are collected.
    MapKeys keys(map);
    interpretInto(keys, scope, node);
}

template <class Node>
std::u32string readAnyName(const std::u32string& prefix, const Node& node) {
    TextKeys keys(prefix);
    return keys.text(extendByName(keys, keys.start(), node));
}

KeyedEntries readStrings(const std::u32string& prefix, const std::vector<ConfigRecord>& items) {
    TextKeys keys(prefix);
    readStringsInto(keys, keys.start(), items.begin(), items.end());
    return keys.take();
}

template <class Node>
Vec3 readVec3(const Node& node) {
    const auto v = readNumbers<3>("readVec3", node);
    return {v[0], v[1], v[2]};
}

template <class Node>
Vec4 readVec4(const Node& node) {
    const auto v = readNumbers<4>("readVec4", node);
    return {v[0], v[1], v[2], v[3]};
}

// Both node kinds are compiled here, since these templates are defined only in this file.
template KeyedEntries interpret(const std::u32string&, const ConfigNode&);
template KeyedEntries interpret(const std::u32string&, const ConfigRecord&);
template std::u32string readAnyName(const std::u32string&, const ConfigNode&);
template std::u32string readAnyName(const std::u32string&, const ConfigRecord&);
template Vec3 readVec3(const ConfigNode&);
template Vec3 readVec3(const ConfigRecord&);
template Vec4 readVec4(const ConfigNode&);
template Vec4 readVec4(const ConfigRecord&);

} // namespace tarnwick::configfile
