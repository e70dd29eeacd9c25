#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Common/FatalError.hpp"
#include "Common/FloatLiteral.hpp"
#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/Reader.hpp"

namespace tarnwick::levelparts::detail {

namespace {

using parsing::tarnwick::TokenType;

// Shapes the grammar never produces; named after the reader that met them.
[[noreturn]] void badShape(const char* reader) {
    throw FatalError(std::string(reader) + ": unexpected parse tree");
}

// The token's bytes as the text holds them: number and name tokens are
// ASCII, a string literal UTF-8.
std::string_view tokenText(const PartsNode& node) {
    return node.tokToken().tokImage.bytes();
}

bool isToken(const PartsNode& node, TokenType type) {
    return node.isTokenNode() && node.tokToken().tokType == type;
}

bool isNumberToken(const PartsNode& node) {
    return isToken(node, TokenType::TIntLiteral) || isToken(node, TokenType::TFloatLiteral);
}

std::string ascii(std::u32string_view text) {
    return std::string(text.begin(), text.end());
}

// Digits, an optional point with digits on both sides, an optional exponent:
// what reads as a number without being normalised first.
bool readsUnchanged(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i > start;
    };
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    return i == text.size();
}

// The float nearest to a number token's text, once the text is in the form
// a decimal reader takes (most already are).
float numberValue(const PartsNode& token) {
    const std::string_view text = tokenText(token);
    if (readsUnchanged(text)) {
        return common::decimalToFloat(std::string(text));
    }
    return common::decimalToFloat(ascii(common::prepareFloat(common::unpackCodePoints(text))));
}

// A signed number at the front of nodes: its value and the nodes after it.
std::pair<float, Nodes> signedNumber(Nodes nodes) {
    if (nodes.empty()) {
        badShape("readVec");
    }
    float factor = 1.0f;
    if (isToken(nodes[0], TokenType::TMinus)) {
        factor = -1.0f;
        nodes = nodes.subspan(1);
    } else if (isToken(nodes[0], TokenType::TPlus)) {
        nodes = nodes.subspan(1);
    }
    if (nodes.empty()) {
        badShape("readVec");
    }
    return {readFloatToken(factor, nodes), nodes.subspan(1)};
}

// The components of a vector node: "(", numbers separated by ",", ")".
template <std::size_t N>
std::array<float, N> readNumbers(const PartsNode& node) {
    const std::vector<PartsNode> children = childrenOf(node);
    Nodes rest = Nodes(children).subspan(1);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            rest = rest.subspan(1);
        }
        auto [value, after] = signedNumber(rest);
        out[i] = value;
        rest = after;
    }
    return out;
}

// Decimal digits as a 32-bit integer, wrapping modulo 2^32.
int32_t wrappedInteger(std::string_view digits) {
    uint32_t value = 0;
    for (const char c : digits) {
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(value);
}

// The text between the quotes of a string literal, its six escapes decoded.
std::u32string decodeString(std::u32string_view literal) {
    if (literal.size() < 2) {
        badShape("readMaterial");
    }
    const std::u32string_view body = literal.substr(1, literal.size() - 2);
    std::u32string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != U'\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        switch (const char32_t c = body[++i]) {
        case U'r':
            out += U'\r';
            break;
        case U'n':
            out += U'\n';
            break;
        case U't':
            out += U'\t';
            break;
        default: // \' \" and \\ stand for the character itself
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

std::vector<PartsNode> childrenOf(const PartsNode& node) {
    const auto children = node.ruleChildren();
    return std::vector<PartsNode>(children.begin(), children.end());
}

std::u32string readAnyName(const PartsNode& node) {
    return common::unpackCodePoints(tokenText(childrenOf(node).at(0)));
}

std::vector<std::u32string> readAnyNames(Nodes nodes) {
    std::vector<std::u32string> names;
    for (const PartsNode& node : nodes) {
        if (node.isRuleNode() && node.ruleType() == parsing::tarnwick::RuleType::RAnyName) {
            names.push_back(readAnyName(node));
        }
    }
    return names;
}

std::pair<std::u32string, Material> readMaterial(Nodes children) {
    if (children.size() < 9) {
        badShape("readMaterial");
    }
    return {readAnyName(children[1]),
            Material{toUtf8(decodeString(common::unpackCodePoints(tokenText(children[4])))),
                     wrappedInteger(tokenText(children[6])),
                     wrappedInteger(tokenText(children[8]))}};
}

std::vector<std::pair<std::u32string, Material>> readMaterials(Nodes nodes) {
    std::vector<std::pair<std::u32string, Material>> materials;
    for (const PartsNode& node : nodes) {
        if (node.isRuleNode() && node.ruleType() == parsing::tarnwick::RuleType::RMaterial) {
            materials.push_back(readMaterial(childrenOf(node)));
        }
    }
    return materials;
}

float readFloatToken(float factor, Nodes nodes) {
    if (nodes.empty() || !isNumberToken(nodes[0])) {
        badShape("readFloatToken");
    }
    return factor * numberValue(nodes[0]);
}

float readVec1(const PartsNode& node) {
    return readNumbers<1>(node)[0];
}

Vec2 readVec2(const PartsNode& node) {
    const auto v = readNumbers<2>(node);
    return {v[0], v[1]};
}

Vec3 readVec3(const PartsNode& node) {
    const auto v = readNumbers<3>(node);
    return {v[0], v[1], v[2]};
}

AxisSum readAxisSum(Nodes terms, const std::u32string& sequenceName) {
    struct Term {
        int axis;
        float coefficient;
        Fault fault;
    };
    std::vector<Term> read;
    while (!terms.empty() && !isToken(terms[0], TokenType::TRPar)) {
        float sign = 1.0f;
        if (isToken(terms[0], TokenType::TMinus)) {
            sign = -1.0f;
            terms = terms.subspan(1);
        } else if (isToken(terms[0], TokenType::TPlus)) {
            terms = terms.subspan(1);
        }
        Term term{0, sign, nullptr};
        if (!terms.empty() && isNumberToken(terms[0])) {
            const std::string_view text = tokenText(terms[0]);
            if (readsUnchanged(text)) {
                term.coefficient = sign * common::decimalToFloat(std::string(text));
            } else {
                term.fault = makeFault("bad number \"" + toUtf8(common::unpackCodePoints(text)) +
                                       "\" in an axis sum of sequence \"" + toUtf8(sequenceName) + "\"");
            }
            terms = terms.subspan(1);
        }
        if (terms.empty()) {
            badShape("readAxisSum");
        }
        const TokenType axis = terms[0].tokToken().tokType;
        term.axis = axis == TokenType::TKeyX ? 0 : axis == TokenType::TKeyY ? 1 : 2;
        terms = terms.subspan(1);
        read.push_back(std::move(term));
    }
    // Each component adds its terms from the last back to the first, and is
    // taken whole before the next: its first bad coefficient in file order is
    // the one met.
    AxisSum sum{{0.0f, 0.0f, 0.0f}, nullptr};
    for (int axis = 0; axis < 3; ++axis) {
        for (auto it = read.rbegin(); it != read.rend(); ++it) {
            if (it->axis == axis && !it->fault) {
                sum.value[axis] = it->coefficient + sum.value[axis];
            }
        }
        for (const Term& term : read) {
            if (term.axis == axis && term.fault && !sum.fault) {
                sum.fault = term.fault;
            }
        }
    }
    return sum;
}

std::string duplicateMaterialError(const std::u32string& name) {
    return "duplicate material \"" + toUtf8(name) + "\"";
}

NameTable nameTable(const std::vector<std::u32string>& names, std::string (*duplicate)(const std::u32string&)) {
    NameTable table;
    table.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto [entry, inserted] = table.try_emplace(names[i], Held<int32_t>{static_cast<int32_t>(i), nullptr});
        if (!inserted && !entry->second.fault) {
            entry->second.fault = makeFault(duplicate(names[i]));
        }
    }
    return table;
}

Fault makeFault(const std::string& message) {
    return std::make_shared<const FatalError>(message);
}

} // namespace tarnwick::levelparts::detail
