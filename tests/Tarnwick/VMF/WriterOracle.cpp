/*
 * Writes a listed world as map text into a TextSink, through one VmfText buffer shared by nested
 * write functions. writeWorld walks the world solids, then the groups, then the entities; each
 * write appends fixed framing as literals and checks every text and number it adds, raising
 * FatalError for a text with a quote or line break, a number that isn't finite, or a fault held by
 * a solid. After each side, group, property and connection, mayFlush hands the buffer over once it
 * holds 64 KiB, so every piece but the last is at least that big.
 */
#include "Tarnwick/VMF/WriterOracle.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "Common/FatalError.hpp"
#include "Common/NumberTextOracle.hpp"
#include "LinAlg/VectorOps.hpp"

namespace tarnwick::vmf::oracle {

namespace {

// Text collects here and goes to the sink in pieces of about this size, so
// a sink that writes to a file sees few, large writes.
constexpr size_t flushThreshold = size_t{1} << 16;

// The text as it appears in a one-line message: line breaks as \r and \n.
std::string oneLine(std::string_view text) {
    // Only CR and LF are rewritten, as the two-character texts \r and \n; a double quote stays, so
    // a message about a quote still shows it.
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

// The sink is held by reference and must outlive this object; text reaches it only through flush.
class VmfText {
public:
    explicit VmfText(TextSink& sink) : sink_(sink) {}

    void literal(std::string_view text) { buffer_.append(text); }

    // Map texts sit between double quotes on one line, with no escapes.
    void text(std::string_view text) {
        // The whole text is checked before any of it is appended, so a refused text adds no bytes
        // to the buffer.
        if (text.find_first_of("\"\r\n") != std::string_view::npos) {
            throw FatalError("VMF: The text \"" + oneLine(text) +
                             "\" can't be written into a map: it holds a double quote, a carriage return or a line feed");
        }
        buffer_.append(text);
    }

    // `key` names the line the number goes into, for the message.
    void number(float value, std::string_view key) {
        // NaN and both infinities are refused; the message spells the number through the same
        // showNumber used for finite values.
        if (!std::isfinite(value)) {
            throw FatalError("VMF: The number " + common::oracle::showNumber(value) + " for the key \"" + std::string(key) +
                             "\" can't be written into a map: it isn't finite");
        }
        buffer_ += common::oracle::showNumber(value);
    }

    void integer(int32_t value) {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        buffer_.append(digits, result.ptr);
    }

    // Called between blocks; keeps the buffer small.
    void mayFlush() {
        // Checked only between blocks, so a single long text can make one piece far larger than
        // the threshold.
        if (buffer_.size() >= flushThreshold) {
            flush();
        }
    }

    void flush() {
        if (!buffer_.empty()) {
            sink_.put(buffer_);
            buffer_.clear();
        }
    }

private:
    TextSink& sink_;
    std::string buffer_;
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
    // The sum is taken in float before the axis turn, so two finite parts can overflow to infinity
    // here and be refused under the key plane.
    writeTriple(out, toVmfCoords(linalg::addVec3(p0, edge)), "plane");
}

void writeAxis(VmfText& out, const TextureAxis& axis, std::string_view key) {
    // The caller writes the opening bracket; this adds the turned direction, the shift, the
    // closing bracket and the scale, as in [1 0 0 8] .25.
    writeTriple(out, toVmfCoords(axis.direction), key);
    out.literal(" ");
    out.number(axis.shift, key);
    out.literal("] ");
    out.number(axis.scale, key);
}

void writeSide(VmfText& out, const Plane& plane) {
    out.literal("\r\nside{\r\n\"plane\" \"(");
    // Points go out as p0, p0 + v2, p0 + v1: p0 {64, 8, -32}, v1 {0, 0, 16} and v2 {16, 0, 0} give
    // (64 32 8) (80 32 8) (64 16 8).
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
    out.mayFlush();
}

void writeEditor(VmfText& out, const Editor& editor) {
    out.literal("\r\neditor{\r\n\"groupid\" \"");
    out.integer(editor.groupid);
    out.literal("\"}");
}

void writeSolid(VmfText& out, const Brush& brush) {
    // Raised before the solid's opening is appended, so nothing of this solid is written.
    if (brush.fault) {
        throw *brush.fault;
    }
    out.literal("\r\nsolid{");
    for (const Plane& plane : brush.planes) {
        writeSide(out, plane);
    }
    if (brush.editor) {
        writeEditor(out, *brush.editor);
    }
    out.literal("}");
}

void writeGroup(VmfText& out, const Group& group) {
    out.literal("\r\ngroup{\r\n\"id\" \"");
    out.integer(group.id);
    out.literal("\"}");
    out.mayFlush();
}

void writeProperty(VmfText& out, const EntityProperty& property) {
    const std::string& key = eKey(property);
    out.literal("\r\n\"");
    out.text(key);
    out.literal("\" \"");
    // Vector values are written as stored, without the axis turn used for plane points and texture
    // axes; a bad float or vector part is reported under the property's key.
    if (const auto* p = std::get_if<EPInt>(&property)) {
        out.integer(p->eInt);
    } else if (const auto* p = std::get_if<EPFloat>(&property)) {
        out.number(p->eFloat, key);
    } else if (const auto* p = std::get_if<EPString>(&property)) {
        out.text(p->eString);
    } else if (const auto* p = std::get_if<EPVec4>(&property)) {
        const Vec4& v = p->eVec4;
        writeTriple(out, Vec3{v[0], v[1], v[2]}, key);
        out.literal(" ");
        out.number(v[3], key);
    } else {
        writeTriple(out, std::get<EPVec3>(property).eVec3, key);
    }
    out.literal("\"");
    out.mayFlush();
}

void writeConnection(VmfText& out, const EConnection& connection) {
    out.literal("\r\n\"");
    out.text(connection.output);
    out.literal("\" \"");
    out.text(connection.target);
    out.literal(",");
    out.text(connection.input);
    out.literal(",");
    out.text(connection.param);
    out.literal(",");
    // The message names the connection's output in place of a key.
    out.number(connection.delay, connection.output);
    out.literal(",");
    out.integer(connection.times);
    out.literal("\"");
    out.mayFlush();
}

void writeEntity(VmfText& out, const Entity& entity) {
    // Properties in order, then a connections block only when there are any, then the entity's
    // solids and its editor.
    out.literal("\r\nentity{");
    for (const EntityProperty& property : entity.properties) {
        writeProperty(out, property);
    }
    if (!entity.connections.empty()) {
        out.literal("\r\nconnections{");
        // Last to first: i-- > 0 tests before stepping down, so index 0 is the final one written.
        for (std::size_t i = entity.connections.size(); i-- > 0;) {
            writeConnection(out, entity.connections[i]);
        }
        out.literal("}");
    }
    for (const Brush& brush : entity.brushes) {
        writeSolid(out, brush);
    }
    if (entity.editor) {
        writeEditor(out, *entity.editor);
    }
    out.literal("}");
}

void writeWorld(VmfText& out, const testing::ListedWorld& world) {
    // World solids and groups sit inside the world block and entities after it, so a fault in a
    // world solid is met before any in an entity.
    out.literal("viewsettings{\r\n\"nGridSpacing\" \"16\"}\r\nworld{\r\n\"classname\" \"worldspawn\"");
    for (const Brush& brush : world.brushes) {
        writeSolid(out, brush);
    }
    for (const Group& group : world.groups) {
        writeGroup(out, group);
    }
    out.literal("}");
    for (const Entity& entity : world.entities) {
        writeEntity(out, entity);
    }
    out.literal("\r\n");
}

template <class Value>
void showWith(void (*write)(VmfText&, const Value&), const Value& value, TextSink& sink) {
    // If writing throws, the final flush is skipped and what was still buffered never reaches the
    // sink, which keeps only the pieces already handed over.
    VmfText out(sink);
    write(out, value);
    out.flush();
}

} // namespace

void showsWorld(const testing::ListedWorld& world, TextSink& out) {
    showWith(writeWorld, world, out);
}

} // namespace tarnwick::vmf::oracle
