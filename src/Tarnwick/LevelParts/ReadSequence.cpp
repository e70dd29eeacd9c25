#include <algorithm>
#include <string>
#include <utility>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/Fold.hpp"
#include "Tarnwick/LevelParts/Reader.hpp"

namespace tarnwick::levelparts::detail {

namespace {

using parsing::tarnwick::RuleType;
using parsing::tarnwick::TokenType;

bool isRule(const PartsNode& node, RuleType rule) {
    return node.isRuleNode() && node.ruleType() == rule;
}

bool isToken(const PartsNode& node, TokenType type) {
    return node.isTokenNode() && node.tokToken().tokType == type;
}

bool isItem(const PartsNode& node) {
    return isRule(node, RuleType::RBrush) || isRule(node, RuleType::RIfBlock);
}

// What one sequence's readers share.
struct Context {
    const std::u32string& sequenceName;
    const NameTable& parameters;
    const std::vector<Material>& materials;
    const NameTable& materialIndex;

    Held<int32_t> lookup(const NameTable& table, const std::u32string& name, const char* what) const {
        if (const auto it = table.find(name); it != table.end()) {
            return it->second;
        }
        return {0, makeFault("unknown " + std::string(what) + " \"" + toUtf8(name) + "\" in sequence \"" +
                             toUtf8(sequenceName) + "\"")};
    }
};

Direction readDirection(const PartsNode& keyword) {
    switch (keyword.tokToken().tokType) {
    case TokenType::TKeyB:
        return Direction::B;
    case TokenType::TKeyT:
        return Direction::T;
    case TokenType::TKeyW:
        return Direction::W;
    case TokenType::TKeyE:
        return Direction::E;
    case TokenType::TKeyN:
        return Direction::N;
    default:
        return Direction::S;
    }
}

PlaneDetail readDet(const Context& context, const PartsNode& node) {
    const std::vector<PartsNode> children = childrenOf(node);
    const Nodes c = children;
    switch (c[0].tokToken().tokType) {
    case TokenType::TKeyP0:
        return DP0{readVec3(c[1])};
    case TokenType::TKeyUV:
        return DUV{readVec3(c[2]), readVec3(c[4])};
    case TokenType::TKeyMat:
        return DMat{context.lookup(context.materialIndex, readAnyName(c[2]), "material")};
    case TokenType::TKeyMUV:
        return DMUV{readVec3(c[2]), readVec3(c[4])};
    case TokenType::TKeyMScale:
        return DMScale{readVec2(c[1])};
    case TokenType::TKeyMShift:
        return DMShift{readVec2(c[1])};
    case TokenType::TKeyMUVRotH:
        return DMUVRotH{readVec1(c[1])};
    case TokenType::TKeyMUVRotP:
        return DMUVRotP{readVec1(c[1])};
    case TokenType::TKeyMUVRotB:
        return DMUVRotB{readVec1(c[1])};
    case TokenType::TKeyMUAdd:
        return DMUAdd{readAxisSum(c.subspan(2), context.sequenceName)};
    case TokenType::TKeyMVAdd:
        return DMVAdd{readAxisSum(c.subspan(2), context.sequenceName)};
    default:
        throw FatalError("readDet: unexpected parse tree");
    }
}

Plane readPlane(const Context& context, const PartsNode& node) {
    const std::vector<PartsNode> children = childrenOf(node);
    const Nodes c = children;
    Plane plane{readDirection(c[0]), {}, nullptr, {}};
    plane.details.reserve(c.size() - 1);
    for (const PartsNode& detail : c.subspan(1)) {
        plane.details.push_back(readDet(context, detail));
    }
    plane.fault = sideFault(plane.details);
    if (!plane.fault) {
        plane.placed = sideTemplate(context.materials, plane.direction, plane.details);
    }
    return plane;
}

Brush readBrush(const Context& context, const PartsNode& node) {
    Brush brush;
    for (const PartsNode& child : node.ruleChildren()) {
        if (isRule(child, RuleType::RPlane)) {
            brush.bPlanes.push_back(readPlane(context, child));
            if (!brush.fault) {
                brush.fault = brush.bPlanes.back().fault;
            }
        }
    }
    return brush;
}

ConditionTerm readUnaryExpr(const Context& context, Nodes c) {
    const bool negated = isToken(c[0], TokenType::TExclamation);
    std::u32string name = readAnyName(c[negated ? 1 : 0]);
    Held<int32_t> position = context.lookup(context.parameters, name, "parameter");
    return ConditionTerm{negated, std::move(position), std::move(name)};
}

Condition readBoolOrExpr(const Context& context, Nodes c) {
    Condition condition;
    for (const PartsNode& group : c) {
        if (!isRule(group, RuleType::RBoolAndExpr)) {
            continue;
        }
        std::vector<ConditionTerm> terms;
        for (const PartsNode& term : group.ruleChildren()) {
            if (isRule(term, RuleType::RUnaryExpr)) {
                terms.push_back(readUnaryExpr(context, childrenOf(term)));
            }
        }
        condition.push_back(std::move(terms));
    }
    return condition;
}

} // namespace

Sequence readSequence(Nodes children, const std::vector<Material>& materials, const NameTable& materialIndex) {
    std::size_t headerEnd = 0;
    while (headerEnd < children.size() && !isToken(children[headerEnd], TokenType::TRPar)) {
        ++headerEnd;
    }
    std::vector<std::u32string> names = readAnyNames(children.first(headerEnd));
    Sequence sequence;
    sequence.name = names.empty() ? std::u32string{} : names.front();
    if (!names.empty()) {
        names.erase(names.begin());
    }
    sequence.parameters = nameTable(names, [](const std::u32string& name) {
        return "duplicate parameter \"" + toUtf8(name) + "\"";
    });
    const Context context{sequence.name, sequence.parameters, materials, materialIndex};

    // Nested if-blocks are read from a work list, each branch into a list of
    // its own, so nesting depth costs no stack. A branch holds the if-block's
    // children that it covers.
    struct Work {
        std::vector<PartsNode> nodes;
        ListId list;
    };
    sequence.lists.emplace_back();
    std::vector<Work> work;
    work.push_back({std::vector<PartsNode>(children.begin() + static_cast<std::ptrdiff_t>(headerEnd), children.end()), 0});
    while (!work.empty()) {
        const Work next = std::move(work.back());
        work.pop_back();
        for (const PartsNode& node : next.nodes) {
            if (isRule(node, RuleType::RBrush)) {
                sequence.lists[next.list].emplace_back(readBrush(context, node));
                continue;
            }
            if (!isRule(node, RuleType::RIfBlock)) {
                continue;
            }
            const std::vector<PartsNode> ifChildren = childrenOf(node);
            const Nodes c = ifChildren;
            IfBlock block{readBoolOrExpr(context, childrenOf(c[2])), 0, std::nullopt};
            const Nodes rest = c.subspan(4);
            std::size_t elseAt = 0;
            while (elseAt < rest.size() && !isToken(rest[elseAt], TokenType::TKeyElse)) {
                ++elseAt;
            }
            block.iIfContents = static_cast<ListId>(sequence.lists.size());
            sequence.lists.emplace_back();
            work.push_back({std::vector<PartsNode>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(elseAt)),
                            block.iIfContents});
            const Nodes elsePart = rest.subspan(elseAt);
            if (std::any_of(elsePart.begin(), elsePart.end(), isItem)) {
                block.iElseContents = static_cast<ListId>(sequence.lists.size());
                sequence.lists.emplace_back();
                work.push_back({std::vector<PartsNode>(elsePart.begin(), elsePart.end()), *block.iElseContents});
            }
            sequence.lists[next.list].emplace_back(std::move(block));
        }
    }
    return sequence;
}

} // namespace tarnwick::levelparts::detail
