#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/Escapes.hpp"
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
    return node.isTokenNode() && node.tokenType() == type;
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

// A signed number at `at`: its value, with `at` moved past it.
float signedNumber(NodeIt& at, NodeIt end) {
    if (at == end) {
        badShape("readVec");
    }
    float factor = 1.0f;
    if (isToken(*at, TokenType::TMinus)) {
        factor = -1.0f;
        ++at;
    } else if (isToken(*at, TokenType::TPlus)) {
        ++at;
    }
    if (at == end) {
        badShape("readVec");
    }
    if (!isNumberToken(*at)) {
        badShape("readFloatToken");
    }
    const float value = factor * numberValue(*at);
    ++at;
    return value;
}

// The components of a vector node: "(", numbers separated by ",", ")".
template <std::size_t N>
std::array<float, N> readNumbers(const PartsNode& node) {
    const PartsNodes children = node.ruleChildren();
    NodeIt at = children.begin();
    const NodeIt end = children.end();
    if (at == end) {
        badShape("readVec");
    }
    ++at;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
            if (at == end) {
                badShape("readVec");
            }
            ++at;
        }
        out[i] = signedNumber(at, end);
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

// The text between the quotes of a string literal, its escapes decoded.
std::u32string decodeString(std::u32string_view literal) {
    std::optional<std::u32string> value;
    if (literal.size() >= 2) {
        value = common::decodeEscapes(literal.substr(1, literal.size() - 2));
    }
    if (!value) {
        badShape("readMaterial");
    }
    return std::move(*value);
}

} // namespace

std::u32string readAnyName(const PartsNode& node) {
    const PartsNodes children = node.ruleChildren();
    if (children.empty()) {
        badShape("readAnyName");
    }
    return common::unpackCodePoints(tokenText(*children.begin()));
}

std::pair<std::u32string, Material> readMaterial(const PartsNode& node) {
    // material name = ( "path" , first , second )
    std::optional<PartsNode> name;
    std::optional<PartsNode> path;
    std::optional<PartsNode> first;
    std::optional<PartsNode> second;
    std::size_t count = 0;
    for (const PartsNode& child : node.ruleChildren()) {
        switch (count++) {
        case 1:
            name = child;
            break;
        case 4:
            path = child;
            break;
        case 6:
            first = child;
            break;
        case 8:
            second = child;
            break;
        default:
            break;
        }
    }
    if (count < 9) {
        badShape("readMaterial");
    }
    return {readAnyName(*name), Material{toUtf8(decodeString(common::unpackCodePoints(tokenText(*path)))),
                                         wrappedInteger(tokenText(*first)), wrappedInteger(tokenText(*second))}};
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

AxisSum readAxisSum(NodeIt at, NodeIt end, const std::u32string& sequenceName) {
    struct Term {
        int axis;
        float coefficient;
        Fault fault;
    };
    std::vector<Term> read;
    while (at != end && !isToken(*at, TokenType::TRPar)) {
        float sign = 1.0f;
        if (isToken(*at, TokenType::TMinus)) {
            sign = -1.0f;
            ++at;
        } else if (isToken(*at, TokenType::TPlus)) {
            ++at;
        }
        Term term{0, sign, nullptr};
        if (at != end && isNumberToken(*at)) {
            const std::string_view text = tokenText(*at);
            if (readsUnchanged(text)) {
                term.coefficient = sign * common::decimalToFloat(std::string(text));
            } else {
                term.fault = makeFault("bad number \"" + toUtf8(common::unpackCodePoints(text)) +
                                       "\" in an axis sum of sequence \"" + toUtf8(sequenceName) + "\"");
            }
            ++at;
        }
        if (at == end) {
            badShape("readAxisSum");
        }
        const TokenType axis = (*at).tokToken().tokType;
        term.axis = axis == TokenType::TKeyX ? 0 : axis == TokenType::TKeyY ? 1 : 2;
        ++at;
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
