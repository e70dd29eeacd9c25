#pragma once

// The level-parts model: a model file read into its materials and named,
// parameterised sequences, and a sequence placed at an origin as map solids.
//
// Loading reports only the language's lexical and syntax errors. Everything
// else a model can get wrong (a name declared twice, an undeclared name, an
// unreadable axis-sum coefficient) is found when a level first needs the part
// that holds it, and never if nothing needs it: a sequence is read on its
// first instantiation, and each fault is held in place of the value it spoils.
// A fault in a side travels inside the solid (vmf::Brush::fault) and is raised
// by the map writer when it reaches that solid; a fault in the structure of a
// sequence (an unknown sequence, a condition that names an undeclared
// parameter) ends the instance's list of solids (Solids::cut).

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::levelparts {

namespace detail {
struct CollectionData;
struct PreparedData;
} // namespace detail

// One loaded model file. A cheap handle: copies share one read-only model,
// whose sequences are read (once) when first instantiated.
class Collection {
public:
    explicit Collection(std::shared_ptr<const detail::CollectionData> data) : data_(std::move(data)) {}
    const std::shared_ptr<const detail::CollectionData>& data() const { return data_; }

private:
    std::shared_ptr<const detail::CollectionData> data_;
};

// Parses the whole text; raises only "Line L, char C: No token match" and
// "Line L, char C: No rule match including this".
// Not called by the run: a LevelParts operation, exercised by tests/Tarnwick/LevelParts/LevelPartsTest.cpp.
Collection readLevelParts(std::u32string text);

// The same for the text as UTF-8 bytes, as a file's text is read.
Collection readLevelPartsUtf8(std::string text);

// A sequence looked up by name, with the argument names its callers will pass
// values for, in that order. Nothing is looked up until the first
// instantiation; the lookups are then made once and kept.
class PreparedSequence {
public:
    explicit PreparedSequence(std::shared_ptr<const detail::PreparedData> data) : data_(std::move(data)) {}
    const detail::PreparedData& data() const { return *data_; }

private:
    std::shared_ptr<const detail::PreparedData> data_;
};

PreparedSequence prepareSequence(const Collection& collection, std::u32string sequenceName,
                                 std::vector<std::u32string> argumentNames);

// The solids of one instance, in order. When the sequence's structure fails
// part way, `brushes` holds the solids before the failing point and `cut` the
// fault: the list has no further element, and whoever looks past the last
// solid meets the fault.
struct Solids {
    std::vector<vmf::Brush> brushes;
    std::shared_ptr<const FatalError> cut;

    // Whether the list has an element at position i, raising the cut when it
    // stands in the way of the answer.
    bool hasElement(std::size_t i) const;
};

// Value i goes to argument name i; surplus values are ignored, parameters
// without a value stay false. The parameter vector is built only if a
// condition is evaluated.
Solids instantiateSequence(const PreparedSequence& prepared, const std::vector<bool>& values, const vmf::Vec3& origin);

// Appends the solids to a world or entity list; a cut becomes one last solid
// that holds the fault, so the writer raises it where the list would go on.
void appendSolids(std::vector<vmf::Brush>& out, Solids solids);

// Raises the first fault held in these solids, in the order the writer meets
// them; does nothing when they hold none.
// Not called by the run: a LevelParts operation, exercised by tests/Tarnwick/LevelParts/LevelPartsTest.cpp.
void raiseHeldFault(const std::vector<vmf::Brush>& brushes);

} // namespace tarnwick::levelparts
