/*
 * Turns one sequence's parse-tree node into a Sequence. Its header names give the sequence name
 * and the parameter table. Its brushes and if-blocks are read from a work list into the indexed
 * list table. Each side's details are read by readDet and checked by sideFault; only a side with
 * no fault is folded into a template and packed into the sequence's side tables. Name lookups go
 * through Context, which returns unknown names as held faults; only a parse tree of unexpected
 * shape throws at once, through badShape.
 */
#include <string>
#include <utility>

#include "Common/FatalError.hpp"
#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/Fold.hpp"
#include "Tarnwick/LevelParts/PackedSide.hpp"
#include "Tarnwick/LevelParts/Reader.hpp"

namespace tarnwick::levelparts::detail {

namespace {

using parsing::tarnwick::RuleType;
using parsing::tarnwick::TokenType;

bool isRule(const PartsNode& node, RuleType rule) {
    return node.isRuleNode() && node.ruleType() == rule;
}

bool isToken(const PartsNode& node, TokenType type) {
    return node.isTokenNode() && node.tokenType() == type;
}

bool isItem(const PartsNode& node) {
    return isRule(node, RuleType::RBrush) || isRule(node, RuleType::RIfBlock);
}

// Unlike model faults, which are held until used, a tree of unexpected shape throws at once while
// reading.
[[noreturn]] void badShape(const char* reader) {
    throw FatalError(std::string(reader) + ": unexpected parse tree");
}

// What one sequence's readers share.
struct Context {
    const std::u32string& sequenceName;
    const NameTable& parameters;
    const std::vector<Material>& materials;
    const NameTable& materialIndex;

    // An entry found in the table is returned as is and can hold a fault, such as a duplicate
    // name. A missing name gets a fault naming its kind and the sequence.
    Held<int32_t> lookup(const NameTable& table, const std::u32string& name, const char* what) const {
        if (const auto it = table.find(name); it != table.end()) {
            return it->second;
        }
        return {0, makeFault("unknown " + std::string(what) + " \"" + toUtf8(name) + "\" in sequence \"" +
                             toUtf8(sequenceName) + "\"")};
    }
};

// Any keyword other than B, T, W, E or N is read as S.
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

// A detail: its keyword, then its operands; c1, c2 and c4 are the children
// after the keyword that the kinds read.
PlaneDetail readDet(const Context& context, const PartsNode& node) {
    // next() throws through badShape when a kind asks for more children than the node has, instead
    // of reading past the end.
    const PartsNodes children = node.ruleChildren();
    NodeIt at = children.begin();
    const NodeIt end = children.end();
    const auto next = [&] {
        if (at == end) {
            badShape("readDet");
        }
        return *at++;
    };
    const TokenType keyword = next().tokToken().tokType;
    switch (keyword) {
    case TokenType::TKeyP0:
        return DP0{readVec3(next())};
    case TokenType::TKeyUV: {
        // The child before each vector is consumed without being read.
        next();
        const Vec3 v1 = readVec3(next());
        next();
        return DUV{v1, readVec3(next())};
    }
    case TokenType::TKeyMat:
        next();
        return DMat{context.lookup(context.materialIndex, readAnyName(next()), "material")};
    case TokenType::TKeyMUV: {
        next();
        const Vec3 u = readVec3(next());
        next();
        return DMUV{u, readVec3(next())};
    }
    case TokenType::TKeyMScale:
        return DMScale{readVec2(next())};
    case TokenType::TKeyMShift:
        return DMShift{readVec2(next())};
    case TokenType::TKeyMUVRotH:
        return DMUVRotH{readVec1(next())};
    case TokenType::TKeyMUVRotP:
        return DMUVRotP{readVec1(next())};
    case TokenType::TKeyMUVRotB:
        return DMUVRotB{readVec1(next())};
    case TokenType::TKeyMUAdd:
        next();
        // The axis sum reads onward from the iterator's current place to the end of the children.
        return DMUAdd{readAxisSum(at, end, context.sequenceName)};
    case TokenType::TKeyMVAdd:
        next();
        return DMVAdd{readAxisSum(at, end, context.sequenceName)};
    default:
        throw FatalError("readDet: unexpected parse tree");
    }
}

// The sequence being read: its contents and sides so far.
class SequenceReader {
public:
    SequenceReader(const Context& context, Sequence& sequence) : context_(context), sequence_(sequence) {}

    // A side with a fault keeps nothing: its brush holds the fault instead.
    Fault readPlane(const PartsNode& node) {
        // The first child gives the direction and every later child is a detail. `material` ends
        // as the position of the last mat; a faulted mat leaves no side to pack, since sideFault
        // then reports a fault.
        const PartsNodes children = node.ruleChildren();
        NodeIt at = children.begin();
        if (at == children.end()) {
            badShape("readPlane");
        }
        const Direction direction = readDirection(*at);
        // One buffer serves every side, so its capacity is reused.
        details_.clear();
        int32_t material = -1;
        for (++at; at != children.end(); ++at) {
            details_.push_back(readDet(context_, *at));
            if (const auto* mat = std::get_if<DMat>(&details_.back())) {
                material = mat->position.value;
            }
        }
        Fault fault = sideFault(details_);
        if (!fault) {
            // Packing may also append to sideMore and shiftSteps, which readBrush rolls back if a
            // later side of the same brush faults.
            sequence_.sides.push_back(
                packSide(sideTemplate(context_.materials, direction, details_), direction, material, sequence_));
        }
        return fault;
    }

    // Every side is read even after a fault, but only the first fault in side order is kept.
    Brush readBrush(const PartsNode& node) {
        Brush brush{static_cast<uint32_t>(sequence_.sides.size()), 0, nullptr};
        const std::size_t moreBefore = sequence_.sideMore.size();
        const std::size_t stepsBefore = sequence_.shiftSteps.size();
        for (const PartsNode& child : node.ruleChildren()) {
            if (isRule(child, RuleType::RPlane)) {
                Fault fault = readPlane(child);
                if (!brush.fault) {
                    brush.fault = std::move(fault);
                }
            }
        }
        if (brush.fault) {
            // Only the fault is ever looked at.
            sequence_.sides.resize(brush.firstSide);
            sequence_.sideMore.resize(moreBefore);
            sequence_.shiftSteps.resize(stepsBefore);
        } else {
            // Example: firstSide 10 with 16 sides after reading gives sideCount 6.
            brush.sideCount = static_cast<uint32_t>(sequence_.sides.size()) - brush.firstSide;
        }
        return brush;
    }

private:
    const Context& context_;
    Sequence& sequence_;
    std::vector<PlaneDetail> details_; // of the side being read
};

// An optional leading "!" token, then the name; a "!" with nothing after it is a shape error.
ConditionTerm readUnaryExpr(const Context& context, const PartsNode& node) {
    const PartsNodes children = node.ruleChildren();
    NodeIt at = children.begin();
    if (at == children.end()) {
        badShape("readUnaryExpr");
    }
    const bool negated = isToken(*at, TokenType::TExclamation);
    if (negated && ++at == children.end()) {
        badShape("readUnaryExpr");
    }
    std::u32string name = readAnyName(*at);
    Held<int32_t> position = context.lookup(context.parameters, name, "parameter");
    return ConditionTerm{negated, std::move(position), std::move(name)};
}

// Only AND-group children are read, and only unary-expression children inside them; any other
// child is skipped.
Condition readBoolOrExpr(const Context& context, const PartsNode& node) {
    Condition condition;
    for (const PartsNode& group : node.ruleChildren()) {
        if (!isRule(group, RuleType::RBoolAndExpr)) {
            continue;
        }
        std::vector<ConditionTerm> terms;
        for (const PartsNode& term : group.ruleChildren()) {
            if (isRule(term, RuleType::RUnaryExpr)) {
                terms.push_back(readUnaryExpr(context, term));
            }
        }
        condition.push_back(std::move(terms));
    }
    return condition;
}

} // namespace

Sequence readSequence(const PartsNode& node, const std::vector<Material>& materials, const NameTable& materialIndex) {
    const PartsNodes children = node.ruleChildren();
    NodeIt headerEnd = children.begin();
    std::vector<std::u32string> names;
    // The header runs up to the closing-parenthesis token. Its first name is the sequence's and
    // the rest are parameters, whose positions come from nameTable in header order.
    for (; headerEnd != children.end() && !isToken(*headerEnd, TokenType::TRPar); ++headerEnd) {
        if (isRule(*headerEnd, RuleType::RAnyName)) {
            names.push_back(readAnyName(*headerEnd));
        }
    }
    Sequence sequence;
    sequence.name = names.empty() ? std::u32string{} : names.front();
    if (!names.empty()) {
        names.erase(names.begin());
    }
    // A repeated parameter name gets a held fault in place of its position.
    sequence.parameters = nameTable(names, [](const std::u32string& name) {
        return "duplicate parameter \"" + toUtf8(name) + "\"";
    });
    const Context context{sequence.name, sequence.parameters, materials, materialIndex};
    SequenceReader reader(context, sequence);

    // Nested if-blocks are read from a work list, each branch into a list of
    // its own, so nesting depth costs no stack. A branch is a run of the
    // if-block's children.
    struct Work {
        NodeIt from;
        NodeIt to;
        ListId list;
    };
    // List 0 is the body, and it holds every child after the header.
    sequence.lists.emplace_back();
    std::vector<Work> work;
    work.push_back({headerEnd, children.end(), 0});
    while (!work.empty()) {
        // A copy is taken because pushes inside the loop may reallocate `work`.
        const Work next = work.back();
        work.pop_back();
        for (NodeIt at = next.from; at != next.to; ++at) {
            const PartsNode item = *at;
            if (isRule(item, RuleType::RBrush)) {
                Brush brush = reader.readBrush(item);
                sequence.lists[next.list].emplace_back(std::move(brush));
                continue;
            }
            if (!isRule(item, RuleType::RIfBlock)) {
                continue;
            }
            // if ( condition ) branch [else branch]
            const PartsNodes c = item.ruleChildren();
            NodeIt part = c.begin();
            // The two children before the condition are skipped; a block that ends before the
            // condition is a shape error.
            for (int i = 0; i < 2 && part != c.end(); ++i) {
                ++part;
            }
            if (part == c.end()) {
                badShape("readIfBlock");
            }
            IfBlock block{readBoolOrExpr(context, *part), 0, std::nullopt};
            // The condition and the child after it are skipped, to reach the start of the if
            // branch.
            for (int i = 0; i < 2 && part != c.end(); ++i) {
                ++part;
            }
            NodeIt elseAt = part;
            // The if branch runs up to the else token, or to the end when there is none.
            while (elseAt != c.end() && !isToken(*elseAt, TokenType::TKeyElse)) {
                ++elseAt;
            }
            // Branch lists are created before their contents are read. Because the work list is
            // taken last-in, first-out, branches are read in a different order from the file,
            // which is harmless since brushes refer to their sides by index.
            block.iIfContents = static_cast<ListId>(sequence.lists.size());
            sequence.lists.emplace_back();
            work.push_back({part, elseAt, block.iIfContents});
            bool elseHoldsItems = false;
            // An else part with no brush or if-block gets no list, so iElseContents stays absent.
            for (NodeIt e = elseAt; e != c.end() && !elseHoldsItems; ++e) {
                elseHoldsItems = isItem(*e);
            }
            if (elseHoldsItems) {
                block.iElseContents = static_cast<ListId>(sequence.lists.size());
                sequence.lists.emplace_back();
                work.push_back({elseAt, c.end(), *block.iElseContents});
            }
            sequence.lists[next.list].emplace_back(std::move(block));
        }
    }
    // Sides are usually appended in uneven runs, so the spare capacity is released once reading
    // ends.
    sequence.sides.shrink_to_fit();
    return sequence;
}

} // namespace tarnwick::levelparts::detail
