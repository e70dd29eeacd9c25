#pragma once

// Reads a written map back from its text, independently of the writer: the
// blocks and key/value lines, then the solids with their sides as numbers.
// The map checks work on this, so they see what users get.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::maps {

// One block: `name{ ... }`, its key/value lines and inner blocks in order.
struct Block {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<Block> blocks;

    // The inner blocks of this name, in order.
    std::vector<const Block*> children(std::string_view childName) const;
    // The value of the one line with this key; throws when there is none or
    // more than one.
    const std::string& value(std::string_view key) const;
};

// The top-level blocks of a map text. Throws std::runtime_error naming the
// line of the first thing that is not a key/value line, a block opening or
// a closing brace.
std::vector<Block> readBlocks(std::string_view text);

// Map axes, as the file holds them (z up).
using Point = std::array<double, 3>;

struct TextureAxisText {
    Point direction;
    double shift;
    double scale;
};

struct SideText {
    std::array<Point, 3> points;
    std::string material;
    TextureAxisText uaxis;
    TextureAxisText vaxis;
};

struct SolidText {
    std::vector<SideText> sides;
    // Where the solid stands: "world", or the classname of its entity.
    std::string owner;
};

// Every solid of the map: the world's first, then each entity's. Throws
// std::runtime_error when a side's numbers do not read.
std::vector<SolidText> readSolids(const std::vector<Block>& map);

// The whole file as bytes; throws std::runtime_error naming it when it can't
// be read.
std::string readFile(const std::string& path);

} // namespace tarnwick::maps
