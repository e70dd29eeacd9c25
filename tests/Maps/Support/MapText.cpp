/*
 * Parses map text in two stages. Reader walks the text once with a cursor and a line counter and
 * builds nested Blocks by recursive descent. It throws a runtime_error naming the current line at
 * the first thing it cannot place. readSolids then collects the solid blocks of world and entity
 * blocks, and uses NumberList to turn each side's plane and texture axis strings into numbers,
 * throwing on any text it cannot read.
 */
#include "Maps/Support/MapText.hpp"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace tarnwick::maps {

namespace {

// Holds only a view of the text, so the text must outlive the reader; the Blocks it builds hold
// std::string copies and do not depend on the text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // A stray brace or quote at top level gets its own message here; otherwise block() would reach
    // word() and give only its general one.
    std::vector<Block> topLevel() {
        std::vector<Block> out;
        for (;;) {
            skipSpace();
            if (at_ == text_.size()) {
                return out;
            }
            if (text_[at_] == '}') {
                fail("a closing brace without its block");
            }
            if (text_[at_] == '"') {
                fail("a key/value line outside any block");
            }
            out.push_back(block());
        }
    }

    // Called with at_ on a block name; returns with at_ just past the block's closing brace, and
    // recurses for each inner block.
    Block block() {
        Block b;
        b.name = word();
        // The brace must follow the name directly. word() stops at the first character that is not
        // a letter, digit or underscore, so world { fails here.
        if (at_ == text_.size() || text_[at_] != '{') {
            fail("a block name without its opening brace");
        }
        ++at_;
        for (;;) {
            skipSpace();
            if (at_ == text_.size()) {
                fail("the text ends inside block \"" + b.name + "\"");
            }
            const char c = text_[at_];
            if (c == '}') {
                ++at_;
                return b;
            }
            if (c == '"') {
                const size_t keyLine = line_;
                std::string key = quoted();
                skipBlanks();
                // skipBlanks passes over spaces and tabs only, so a line break after the key
                // leaves at_ on the CR or LF and fails the quote test.
                if (at_ == text_.size() || text_[at_] != '"' || line_ != keyLine) {
                    fail("the key \"" + key + "\" without its value on the same line");
                }
                // Duplicate keys are accepted here; value() refuses them only when that key is
                // asked for.
                b.values.emplace_back(std::move(key), quoted());
            } else {
                b.blocks.push_back(block());
            }
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // line_ counts from 1 and is the line of the cursor at the moment the fault is found.
        throw std::runtime_error("map text, line " + std::to_string(line_) + ": " + what);
    }

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
            ++at_;
        }
    }

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            // Only LF advances the count, so CRLF and LF texts number their lines alike.
            if (text_[at_] == '\n') {
                ++line_;
            }
            ++at_;
        }
    }

    std::string word() {
        const size_t start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
            ++at_;
        }
        if (at_ == start) {
            fail("neither a block nor a key/value line");
        }
        return std::string(text_.substr(start, at_ - start));
    }

    // Called with at_ on the opening quote. There are no escapes: the text ends at the next quote,
    // and meeting CR, LF or the end first is an error, so quoted text never spans lines.
    std::string quoted() {
        ++at_;
        const size_t end = text_.find_first_of("\"\r\n", at_);
        if (end == std::string_view::npos || text_[end] != '"') {
            fail("a quoted text that does not end on its line");
        }
        std::string s(text_.substr(at_, end - at_));
        at_ = end + 1;
        return s;
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t line_ = 1;
};

// Reads numbers separated by blanks from a text, allowing the given
// punctuation around them.
class NumberList {
public:
    explicit NumberList(std::string_view text) : text_(text) {}

    void expect(char c) {
        skip();
        if (at_ == text_.size() || text_[at_] != c) {
            throw std::runtime_error("expected '" + std::string(1, c) + "' in \"" + std::string(text_) + "\"");
        }
        ++at_;
    }

    // Only spaces are skipped first, because from_chars skips no whitespace itself. A failed or
    // empty parse throws and shows the rest of the text.
    double number() {
        skip();
        double value = 0;
        const char* begin = text_.data() + at_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc{} || end == begin) {
            throw std::runtime_error("no number at \"" + std::string(text_.substr(at_)) + "\"");
        }
        at_ += static_cast<size_t>(end - begin);
        return value;
    }

    // A braced initializer evaluates its calls left to right, so x, y and z are read in written
    // order.
    Point point() { return {number(), number(), number()}; }

    void end() {
        skip();
        if (at_ != text_.size()) {
            throw std::runtime_error("text after the numbers in \"" + std::string(text_) + "\"");
        }
    }

private:
    void skip() {
        while (at_ < text_.size() && text_[at_] == ' ') {
            ++at_;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Reads "[x y z shift] scale". For example, "[1 0 0 0] .25" gives direction (1,0,0), shift 0 and
// scale 0.25. Any text after the scale is refused.
TextureAxisText readAxis(std::string_view text) {
    NumberList in(text);
    TextureAxisText axis{};
    in.expect('[');
    axis.direction = in.point();
    axis.shift = in.number();
    in.expect(']');
    axis.scale = in.number();
    in.end();
    return axis;
}

// value() throws unless the side has exactly one line for each of plane, material, uaxis and
// vaxis. The plane must hold three "(x y z)" points and nothing after them.
SolidText readSolid(const Block& solid, std::string owner) {
    SolidText out{{}, std::move(owner)};
    for (const Block* side : solid.children("side")) {
        SideText s{};
        NumberList plane(side->value("plane"));
        for (Point& p : s.points) {
            plane.expect('(');
            p = plane.point();
            plane.expect(')');
        }
        plane.end();
        s.material = side->value("material");
        s.uaxis = readAxis(side->value("uaxis"));
        s.vaxis = readAxis(side->value("vaxis"));
        out.sides.push_back(std::move(s));
    }
    return out;
}

} // namespace

// The pointers point into blocks, so they stay valid only while this Block lives unchanged.
std::vector<const Block*> Block::children(std::string_view childName) const {
    std::vector<const Block*> out;
    for (const Block& b : blocks) {
        if (b.name == childName) {
            out.push_back(&b);
        }
    }
    return out;
}

// Scans every line instead of stopping at the first match, so a duplicated key is reported rather
// than one copy being picked.
const std::string& Block::value(std::string_view key) const {
    const std::string* found = nullptr;
    for (const auto& [k, v] : values) {
        if (k == key) {
            if (found) {
                throw std::runtime_error("block \"" + name + "\" has the key \"" + std::string(key) + "\" twice");
            }
            found = &v;
        }
    }
    if (!found) {
        throw std::runtime_error("block \"" + name + "\" has no key \"" + std::string(key) + "\"");
    }
    return *found;
}

std::vector<Block> readBlocks(std::string_view text) {
    return Reader(text).topLevel();
}

// The two passes put every world solid ahead of every entity solid, whatever the order of the
// top-level blocks. Solids are taken only from direct children, and an entity that has solids but
// no classname line throws.
std::vector<SolidText> readSolids(const std::vector<Block>& map) {
    std::vector<SolidText> out;
    for (const Block& top : map) {
        if (top.name == "world") {
            for (const Block* solid : top.children("solid")) {
                out.push_back(readSolid(*solid, "world"));
            }
        }
    }
    for (const Block& top : map) {
        if (top.name == "entity") {
            for (const Block* solid : top.children("solid")) {
                out.push_back(readSolid(*solid, top.value("classname")));
            }
        }
    }
    return out;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps every byte, CR included, and the reader treats CR as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("can't open " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace tarnwick::maps
