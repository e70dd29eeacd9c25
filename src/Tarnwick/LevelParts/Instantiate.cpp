/*
 * Turns a sequence name and argument names into looked-up positions, then expands one instance of
 * that sequence at an origin into solids. prepareSequence resolves the sequence and each
 * argument's parameter position, and holds any failure as a fault instead of throwing.
 * instantiateSequence runs an Expansion, which walks the sequence's list table with an explicit
 * stack. The Expansion places each brush's packed sides at the origin and picks if-block branches
 * by evaluating conditions against a parameter vector that it builds only when first needed. A
 * structural fault stops the walk and becomes Solids::cut; appendSolids, hasElement and
 * raiseHeldFault later raise held faults where a reader meets them.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Common/Utf8.hpp"
#include "Tarnwick/LevelParts/Fold.hpp"
#include "Tarnwick/LevelParts/LevelParts.hpp"
#include "Tarnwick/LevelParts/PackedSide.hpp"

namespace tarnwick::levelparts {

using namespace detail;

namespace {

// The table's entry is returned as it stands, and it can itself carry a fault, such as that of a
// duplicate parameter; a name not in the table gets a fresh fault.
Held<int32_t> parameterPosition(const Sequence& sequence, const std::u32string& name) {
    if (const auto it = sequence.parameters.find(name); it != sequence.parameters.end()) {
        return it->second;
    }
    return {0, makeFault("unknown parameter \"" + toUtf8(name) + "\" in sequence \"" + toUtf8(sequence.name) + "\"")};
}

// Only a header that repeats a name gives positions beyond the vector: the
// names after the repeat keep their header positions.
Fault outsideVector(const Sequence& sequence, const std::u32string& name, int32_t position, std::size_t length) {
    return makeFault("parameter \"" + toUtf8(name) + "\" of sequence \"" + toUtf8(sequence.name) +
                     "\" has position " + std::to_string(position) + ", outside its parameter list of " +
                     std::to_string(length) + " (a parameter is declared twice)");
}

// One instantiation: the parameter vector is built by the first condition
// term that is evaluated, and not at all without one.
class Expansion {
public:
    Expansion(const PreparedData& prepared, const std::vector<bool>& values, const Vec3& origin)
        : prepared_(prepared), sequence_(*prepared.sequence.value), values_(values),
          context_{origin, prepared.collection->materials} {}

    // Depth-first walk: each stack entry is a list id and the index of its next item. A pushed
    // branch is finished before the rest of its enclosing list, so solids come out in file order.
    // For example, body [A, if(x){B} else {C}, D] with x true gives A, B, D.
    Solids run() {
        Solids out;
        std::vector<std::pair<ListId, std::size_t>> stack{{0, 0}};
        while (!stack.empty()) {
            // These references are only used before the push below, which may reallocate the
            // stack; `next` is advanced through the reference first, so the enclosing list resumes
            // after the if-block.
            auto& [list, next] = stack.back();
            const std::vector<Content>& items = sequence_.lists[list];
            if (next == items.size()) {
                stack.pop_back();
                continue;
            }
            const Content& item = items[next++];
            if (const auto* brush = std::get_if<Brush>(&item)) {
                out.brushes.push_back(expandBrush(*brush));
                continue;
            }
            const IfBlock& block = std::get<IfBlock>(item);
            const Held<bool> holds = evaluate(block.iCondition);
            if (holds.fault) {
                // Solids already placed are kept, and every later item is skipped.
                out.cut = holds.fault;
                break;
            }
            if (holds.value) {
                stack.emplace_back(block.iIfContents, 0);
            } else if (block.iElseContents) {
                stack.emplace_back(*block.iElseContents, 0);
            }
        }
        return out;
    }

private:
    // A faulted brush has no sides kept in the sequence (its reader dropped them), so only its
    // fault is carried. Otherwise its sides are packed sides firstSide to firstSide+sideCount-1.
    vmf::Brush expandBrush(const Brush& brush) const {
        if (brush.fault) {
            return vmf::Brush{{}, std::nullopt, brush.fault};
        }
        vmf::Brush solid;
        solid.planes.reserve(brush.sideCount);
        for (uint32_t i = brush.firstSide; i < brush.firstSide + brush.sideCount; ++i) {
            solid.planes.push_back(placePacked(sequence_.sides[i], sequence_, context_.materials, context_.origin));
        }
        return solid;
    }

    // Groups in order, each stopping at its first false term; the first
    // group that holds ends the evaluation.
    Held<bool> evaluate(const Condition& condition) {
        // Example: for (a & !b) | c with a=1, b=1 and c=0, the first group stops at !b and the
        // second at c, so the result is false. A fault is reported only from a term that is
        // actually reached.
        for (const std::vector<ConditionTerm>& group : condition) {
            bool all = true;
            for (const ConditionTerm& term : group) {
                const Held<bool> value = evaluate(term);
                if (value.fault) {
                    return value;
                }
                if (!value.value) {
                    all = false;
                    break;
                }
            }
            if (all) {
                return {true, nullptr};
            }
        }
        return {false, nullptr};
    }

    // A term whose name was unknown fails before the vector is built. The first term with a good
    // position builds the vector, so a condition that is never evaluated never builds it.
    Held<bool> evaluate(const ConditionTerm& term) {
        if (term.position.fault) {
            return {false, term.position.fault};
        }
        if (!built_) {
            if (Fault fault = buildParameters()) {
                return {false, fault};
            }
        }
        const int32_t k = term.position.value;
        if (k < 0 || static_cast<std::size_t>(k) >= parameters_.size()) {
            return {false, outsideVector(sequence_, term.name, k, parameters_.size())};
        }
        // The stored 0 or 1 is compared with `negated`, which flips it: value 1 with negated true
        // gives false.
        return {(parameters_[static_cast<std::size_t>(k)] != 0) != term.negated, nullptr};
    }

    // Every parameter starts at 0, and only the first min(argument names, values) pairs are
    // written. So with names {a, b} and values {true}, only a is set and b stays false. An unknown
    // argument name fails the whole build, so the fault reaches whichever term is evaluated first.
    Fault buildParameters() {
        parameters_.assign(sequence_.parameters.size(), 0);
        const std::size_t count = std::min(prepared_.argumentPositions.size(), values_.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Held<int32_t>& position = prepared_.argumentPositions[i];
            if (position.fault) {
                return position.fault;
            }
            if (position.value < 0 || static_cast<std::size_t>(position.value) >= parameters_.size()) {
                return outsideVector(sequence_, prepared_.argumentNames[i], position.value, parameters_.size());
            }
            // When two argument names share a position, the later value overwrites the earlier
            // one.
            parameters_[static_cast<std::size_t>(position.value)] = values_[i] ? 1 : 0;
        }
        built_ = true;
        return nullptr;
    }

    const PreparedData& prepared_;
    const Sequence& sequence_;
    const std::vector<bool>& values_;
    const FoldContext context_;
    // One byte per parameter, each 0 or 1, indexed by header position.
    std::vector<char> parameters_;
    bool built_ = false;
};

} // namespace

// The sequence and argument positions are looked up here and kept in shared data, so each
// instantiation reuses them. The argument names are kept even when the sequence is unknown, for
// later error messages.
PreparedSequence prepareSequence(const Collection& collection, std::u32string sequenceName,
                                 std::vector<std::u32string> argumentNames) {
    auto data = std::make_shared<PreparedData>();
    data->collection = collection.data();
    const auto& sequences = collection.data()->sequences;
    if (const auto it = sequences.find(sequenceName); it != sequences.end()) {
        data->sequence = it->second;
    } else {
        data->sequence.fault = makeFault("unknown sequence \"" + toUtf8(sequenceName) + "\"");
    }
    if (!data->sequence.fault) {
        for (const std::u32string& name : argumentNames) {
            data->argumentPositions.push_back(parameterPosition(*data->sequence.value, name));
        }
    }
    data->argumentNames = std::move(argumentNames);
    return PreparedSequence(std::move(data));
}

Solids instantiateSequence(const PreparedSequence& prepared, const std::vector<bool>& values, const vmf::Vec3& origin) {
    const PreparedData& data = prepared.data();
    // An unknown sequence gives an empty list whose cut is that fault.
    if (data.sequence.fault) {
        return Solids{{}, data.sequence.fault};
    }
    return Expansion(data, values, origin).run();
}

// Example: with 3 brushes and a cut, i=2 gives true and i=3 throws the cut; with no cut, i=3 gives
// false.
bool Solids::hasElement(std::size_t i) const {
    if (i < brushes.size()) {
        return true;
    }
    if (cut) {
        throw *cut;
    }
    return false;
}

// When `out` is empty its vector is taken over whole rather than filled element by element. The
// cut goes in as a brush with no planes that holds the fault.
void appendSolids(std::vector<vmf::Brush>& out, Solids solids) {
    if (out.empty()) {
        out = std::move(solids.brushes);
    } else {
        out.insert(out.end(), std::make_move_iterator(solids.brushes.begin()),
                   std::make_move_iterator(solids.brushes.end()));
    }
    if (solids.cut) {
        out.push_back(vmf::Brush{{}, std::nullopt, std::move(solids.cut)});
    }
}

// Brushes are checked in vector order, so the fault of the earliest faulted brush is the one
// raised.
void raiseHeldFault(const std::vector<vmf::Brush>& brushes) {
    for (const vmf::Brush& brush : brushes) {
        if (brush.fault) {
            throw *brush.fault;
        }
    }
}

} // namespace tarnwick::levelparts
