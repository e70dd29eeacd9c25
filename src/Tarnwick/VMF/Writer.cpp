#include "Tarnwick/VMF/Writer.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Common/FatalError.hpp"
#include "Common/NumberText.hpp"
#include "LinAlg/VectorOps.hpp"

namespace tarnwick::vmf {

namespace {

// The sink receives the text in pieces of exactly this size (the last one
// shorter): few, large writes, and a file sink takes them without copying.
constexpr std::size_t pieceSize = std::size_t{1} << 16;

// Room behind a full piece for the longest text written between two checks
// of the fill level: the literals, numbers and short texts of one side or
// line, at most a few hundred bytes. Longer texts check as they go.
constexpr std::size_t headroom = 4096;

// The text as it appears in a one-line message: line breaks as \r and \n.
std::string oneLine(std::string_view text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Refusals are kept out of line, so that the writing paths stay small.
[[noreturn, gnu::noinline, gnu::cold]] void refuseText(std::string_view text) {
    throw FatalError("VMF: The text \"" + oneLine(text) +
                     "\" can't be written into a map: it holds a double quote, a carriage return or a line feed");
}

[[noreturn, gnu::noinline, gnu::cold]] void refuseNumber(float value, std::string_view key) {
    throw FatalError("VMF: The number " + common::showNumber(value) + " for the key \"" + std::string(key) +
                     "\" can't be written into a map: it isn't finite");
}

// Whether some byte of the word equals byte; exact for the word as a whole.
constexpr bool holdsByte(uint64_t word, unsigned char byte) {
    constexpr uint64_t ones = 0x0101010101010101u;
    const uint64_t x = word ^ (ones * byte);
    return ((x - ones) & ~x & (ones * 0x80)) != 0;
}

// A double quote, carriage return or line feed among the word's bytes.
constexpr bool holdsLineBreak(uint64_t word) {
    return holdsByte(word, '"') || holdsByte(word, '\r') || holdsByte(word, '\n');
}

// The same for a text, eight bytes at a time.
bool breaksTheLine(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (holdsLineBreak(word)) {
            return true;
        }
    }
    for (; n > 0; ++p, --n) {
        if (*p == '"' || *p == '\r' || *p == '\n') {
            return true;
        }
    }
    return false;
}

// The texts of recently written numbers, by their bits: map numbers repeat
// a lot (directions, scales, the corners that the sides of a solid share),
// and copying a text is much cheaper than making it. Zero never enters, so
// the empty slots, keyed 0, never match; only the keys start cleared, as
// every block written on its own makes a memo of its own.
class NumberMemo {
public:
    NumberMemo() : bits_{} {}

    // Writes the text of x, which is finite and not zero, at out, which has
    // room for common::numberRoom bytes.
    char* write(char* out, float x) {
        const auto bits = std::bit_cast<uint32_t>(x);
        const uint32_t slot = (bits * 0x9E3779B1u) >> (32 - slotBits);
        if (bits_[slot] == bits) {
            std::memcpy(out, texts_[slot], textSize);
            return out + lengths_[slot];
        }
        char* const end = common::writeNumber(out, x);
        bits_[slot] = bits;
        lengths_[slot] = static_cast<uint8_t>(end - out);
        std::memcpy(texts_[slot], out, textSize);
        return end;
    }

private:
    static constexpr int slotBits = 9;
    static constexpr std::size_t slots = std::size_t{1} << slotBits;
    static constexpr std::size_t textSize = 16;
    static_assert(common::maxNumberText <= textSize && common::numberRoom >= textSize);

    uint32_t bits_[slots];
    uint8_t lengths_[slots];
    char texts_[slots][textSize];
};

// A fixed buffer of one piece plus headroom. The write functions put text at
// end_ directly and call settle() between lines; settle() hands over a full
// piece and keeps what lies beyond it.
class VmfText {
public:
    explicit VmfText(TextSink& sink)
        : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(pieceSize + headroom)), end_(buffer_.get()),
          numbers_(std::make_unique<NumberMemo>()) {}

    template <std::size_t N>
    void literal(const char (&text)[N]) {
        std::memcpy(end_, text, N - 1);
        end_ += N - 1;
    }

    // Map texts sit between double quotes on one line, with no escapes.
    void text(std::string_view text) {
        if (text.size() <= 16) {
            shortText(text);
        } else {
            longText(text);
        }
    }

    // Kept out of line, so that the short path is small enough to inline.
    [[gnu::noinline]] void longText(std::string_view text) {
        if (breaksTheLine(text)) {
            refuseText(text);
        }
        while (!text.empty()) {
            const std::size_t room = pieceSize + headroom - used();
            const std::size_t n = text.size() < room ? text.size() : room;
            std::memcpy(end_, text.data(), n);
            end_ += n;
            text.remove_prefix(n);
            settle();
        }
    }

    // Most texts of a map are short (keys, names, connection fields): they
    // are read and written as two words that overlap, or byte by byte.
    void shortText(std::string_view text) {
        const char* const p = text.data();
        const std::size_t n = text.size();
        if (n >= 8) {
            shortWords<8>(text);
        } else if (n >= 4) {
            shortWords<4>(text);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (p[i] == '"' || p[i] == '\r' || p[i] == '\n') {
                    refuseText(text);
                }
                end_[i] = p[i];
            }
        }
        end_ += n;
    }

    // A text of `word` to 2 * `word` bytes, end_ left where it was.
    template <std::size_t word>
    void shortWords(std::string_view text) {
        const std::size_t n = text.size();
        uint64_t first = 0;
        uint64_t last = 0;
        std::memcpy(&first, text.data(), word);
        std::memcpy(&last, text.data() + n - word, word);
        // The bytes above a 4-byte word are zero, which none of the three is.
        if (holdsLineBreak(first) || holdsLineBreak(last)) {
            refuseText(text);
        }
        std::memcpy(end_, &first, word);
        std::memcpy(end_ + n - word, &last, word);
    }

    // `key` names the line the number goes into, for the message.
    void number(float value, std::string_view key) {
        if (!std::isfinite(value)) {
            refuseNumber(value, key);
        }
        if (value == 0.0f) {
            *end_++ = '0';
        } else {
            end_ = numbers_->write(end_, value);
        }
    }

    void integer(int32_t value) { end_ = std::to_chars(end_, end_ + 11, value).ptr; }

    void settle() {
        if (used() >= pieceSize) {
            sink_.put(std::string_view(buffer_.get(), pieceSize));
            const std::size_t rest = used() - pieceSize;
            std::memmove(buffer_.get(), buffer_.get() + pieceSize, rest);
            end_ = buffer_.get() + rest;
        }
    }

    void finish() {
        if (used() != 0) {
            sink_.put(std::string_view(buffer_.get(), used()));
            end_ = buffer_.get();
        }
    }

private:
    std::size_t used() const { return static_cast<std::size_t>(end_ - buffer_.get()); }

    TextSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* end_;
    std::unique_ptr<NumberMemo> numbers_;
};

void writeTriple(VmfText& out, const Vec3& v, std::string_view key) {
    out.number(v[0], key);
    out.literal(" ");
    out.number(v[1], key);
    out.literal(" ");
    out.number(v[2], key);
}

// p0 + edge in 32-bit floats, then into map axes.
void writePoint(VmfText& out, const Vec3& p0, const Vec3& edge) {
    writeTriple(out, toVmfCoords(linalg::addVec3(p0, edge)), "plane");
}

void writeAxis(VmfText& out, const TextureAxis& axis, std::string_view key) {
    writeTriple(out, toVmfCoords(axis.direction), key);
    out.literal(" ");
    out.number(axis.shift, key);
    out.literal("] ");
    out.number(axis.scale, key);
}

void writeSide(VmfText& out, const Plane& plane) {
    out.settle();
    out.literal("\r\nside{\r\n\"plane\" \"(");
    writeTriple(out, toVmfCoords(plane.p0), "plane");
    out.literal(") (");
    writePoint(out, plane.p0, plane.v2);
    out.literal(") (");
    writePoint(out, plane.p0, plane.v1);
    out.literal(")\"\r\n\"material\" \"");
    out.text(plane.visuals.materialName);
    out.literal("\"\r\n\"uaxis\" \"[");
    writeAxis(out, plane.visuals.uaxis, "uaxis");
    out.literal("\"\r\n\"vaxis\" \"[");
    writeAxis(out, plane.visuals.vaxis, "vaxis");
    out.literal("\"\r\n\"lightmapscale\" \"16\"}");
}

void writeEditor(VmfText& out, const Editor& editor) {
    out.settle();
    out.literal("\r\neditor{\r\n\"groupid\" \"");
    out.integer(editor.groupid);
    out.literal("\"}");
}

void writeSolid(VmfText& out, const Brush& brush) {
    if (brush.fault) {
        throw *brush.fault;
    }
    out.settle();
    out.literal("\r\nsolid{");
    for (const Plane& plane : brush.planes) {
        writeSide(out, plane);
    }
    if (brush.editor) {
        writeEditor(out, *brush.editor);
    }
    out.literal("}");
}

void writeSolids(VmfText& out, const std::vector<Brush>& brushes) {
    for (const Brush& brush : brushes) {
        writeSolid(out, brush);
    }
}

void writeGroup(VmfText& out, const Group& group) {
    out.settle();
    out.literal("\r\ngroup{\r\n\"id\" \"");
    out.integer(group.id);
    out.literal("\"}");
}

void writeKey(VmfText& out, const std::string& key) {
    out.settle();
    out.literal("\r\n\"");
    out.text(key);
    out.literal("\" \"");
}

void writeProperty(VmfText& out, const EntityProperty& property) {
    if (const auto* p = std::get_if<EPInt>(&property)) {
        writeKey(out, p->eKey);
        out.integer(p->eInt);
    } else if (const auto* p = std::get_if<EPFloat>(&property)) {
        writeKey(out, p->eKey);
        out.number(p->eFloat, p->eKey);
    } else if (const auto* p = std::get_if<EPString>(&property)) {
        writeKey(out, p->eKey);
        out.text(p->eString);
    } else if (const auto* p = std::get_if<EPVec4>(&property)) {
        writeKey(out, p->eKey);
        const Vec4& v = p->eVec4;
        writeTriple(out, Vec3{v[0], v[1], v[2]}, p->eKey);
        out.literal(" ");
        out.number(v[3], p->eKey);
    } else {
        const EPVec3& vec3 = std::get<EPVec3>(property);
        writeKey(out, vec3.eKey);
        writeTriple(out, vec3.eVec3, vec3.eKey);
    }
    out.literal("\"");
}

void writeConnection(VmfText& out, const EConnection& connection) {
    out.settle();
    out.literal("\r\n\"");
    out.text(connection.output);
    out.literal("\" \"");
    out.text(connection.target);
    out.literal(",");
    out.text(connection.input);
    out.literal(",");
    out.text(connection.param);
    out.literal(",");
    out.number(connection.delay, connection.output);
    out.literal(",");
    out.integer(connection.times);
    out.literal("\"");
}

void writeEntity(VmfText& out, const Entity& entity) {
    out.settle();
    out.literal("\r\nentity{");
    for (const EntityProperty& property : entity.properties) {
        writeProperty(out, property);
    }
    if (!entity.connections.empty()) {
        out.settle();
        out.literal("\r\nconnections{");
        entity.connections.forEachReversed([&out](const EConnection& connection) { writeConnection(out, connection); });
        out.literal("}");
    }
    writeSolids(out, entity.brushes);
    if (entity.editor) {
        writeEditor(out, *entity.editor);
    }
    out.literal("}");
}

void writeWorld(VmfText& out, const World& world) {
    out.literal("viewsettings{\r\n\"nGridSpacing\" \"16\"}\r\nworld{\r\n\"classname\" \"worldspawn\"");
    world.brushes.forEach([&out](const Brush& brush) { writeSolid(out, brush); });
    world.groups.forEach([&out](const Group& group) { writeGroup(out, group); });
    out.literal("}");
    world.entities.forEach([&out](const Entity& entity) { writeEntity(out, entity); });
    out.literal("\r\n");
}

template <class Value>
void showWith(void (*write)(VmfText&, const Value&), const Value& value, TextSink& sink) {
    VmfText out(sink);
    write(out, value);
    out.finish();
}

} // namespace

void showsWorld(const World& world, TextSink& out) {
    showWith(writeWorld, world, out);
}

void showsSolid(const Brush& brush, TextSink& out) {
    showWith(writeSolid, brush, out);
}

void showsSide(const Plane& plane, TextSink& out) {
    showWith(writeSide, plane, out);
}

void showsGroup(const Group& group, TextSink& out) {
    showWith(writeGroup, group, out);
}

void showsEditor(const Editor& editor, TextSink& out) {
    showWith(writeEditor, editor, out);
}

void showsEntity(const Entity& entity, TextSink& out) {
    showWith(writeEntity, entity, out);
}

void showsProperty(const EntityProperty& property, TextSink& out) {
    showWith(writeProperty, property, out);
}

void showsConnection(const EConnection& connection, TextSink& out) {
    showWith(writeConnection, connection, out);
}

} // namespace tarnwick::vmf
