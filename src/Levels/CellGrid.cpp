#include "Levels/CellGrid.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Levels/LifeLayout.hpp"

namespace tarnwick::levels {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "cell positions are computed with a 64-bit significand and rounded to float once");

using Wide = long double;
using vmf::EConnection;
using vmf::Entity;
using vmf::EPFloat;
using vmf::EPInt;
using vmf::EPString;
using vmf::EPVec3;

enum Slot : int { T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, slotCount };

// Where a slot's entity sits from its cell's origin, in internal axes.
struct Offset {
    int dx;
    int dy;
    int dz;
};

constexpr Offset t0At{8, 104, 8};
constexpr Offset t1At{16, 88, 8};
constexpr Offset t2At{8, 72, 8};
constexpr Offset t3At{8, 56, 8};
constexpr Offset t4At{24, 72, 8};
constexpr Offset t5At{24, 56, 8};
constexpr Offset t6At{8, 24, 8};
constexpr Offset t7At{24, 24, 8};
constexpr Offset t8At{8, 40, 8};
constexpr Offset t9At{24, 40, 8};
constexpr Offset t10At{24, 104, 8};
// From the grid origin itself.
constexpr Offset timerAt{8, 120, 8};

EConnection link(const char* output, std::string target, const char* input, const char* param = "") {
    return EConnection{output, std::move(target), input, param, 0.0f, -1};
}

// Fills an entity in place, property by property and connection by
// connection, over what it held for the cell before: the cells of a grid
// have the same entities with other names and places, so after the first
// cell the strings and lists are refilled rather than made anew.
class Refill {
public:
    explicit Refill(Entity& entity) : entity_(entity) {}
    Refill(const Refill&) = delete;
    Refill& operator=(const Refill&) = delete;

    // Drops whatever the entity held beyond what was filled.
    ~Refill() {
        entity_.properties.resize(properties_);
        entity_.connections.held().resize(connections_);
    }

    void text(const char* key, const std::string& value) { set<EPString>(key).eString = value; }
    void text(const char* key, const char* value) { set<EPString>(key).eString = value; }
    void integer(const char* key, int32_t value) { set<EPInt>(key).eInt = value; }
    void number(const char* key, float value) { set<EPFloat>(key).eFloat = value; }
    void vector(const char* key, Vec3 value) { set<EPVec3>(key).eVec3 = value; }

    void link(const char* output, const std::string& target, const char* input, const char* param = "") {
        std::vector<EConnection>& connections = entity_.connections.held();
        if (connections_ == connections.size()) {
            connections.emplace_back();
        }
        EConnection& connection = connections[connections_++];
        connection.output = output;
        connection.target = target;
        connection.input = input;
        connection.param = param;
        connection.delay = 0.0f;
        connection.times = -1;
    }

private:
    template <class Property>
    Property& set(const char* key) {
        std::vector<vmf::EntityProperty>& properties = entity_.properties;
        if (properties_ == properties.size()) {
            properties.emplace_back(Property{});
        } else if (!std::holds_alternative<Property>(properties[properties_])) {
            properties[properties_] = Property{};
        }
        auto& property = std::get<Property>(properties[properties_++]);
        property.eKey = key;
        return property;
    }

    Entity& entity_;
    std::size_t properties_ = 0;
    std::size_t connections_ = 0;
};

class Grid {
public:
    Grid(int32_t cellsW, int32_t cellsL, float cellSize, Vec3 origin, int32_t nameBase)
        : cellsW_(cellsW), cellsL_(cellsL), cells_(static_cast<int64_t>(cellsW) * cellsL), nameBase_(nameBase),
          cellSize_(cellSize), origin_(origin) {}

    int64_t cells() const { return cells_; }
    int32_t cellsW() const { return cellsW_; }
    int32_t cellsL() const { return cellsL_; }

    int64_t index(int32_t ix, int32_t iz) const { return ix + static_cast<int64_t>(iz) * cellsW_; }

    std::string name(int slot, int64_t cell) const {
        std::string out;
        setName(out, slot, cell);
        return out;
    }

    // The point (cx + dx, dy, cz + dz) from the grid origin, in map axes;
    // cx and cz are the cell's distance from the origin, held exactly.
    Vec3 at(Wide cx, Wide cz, Offset offset) const {
        const Wide x = static_cast<Wide>(origin_[0]) + (cx + offset.dx);
        const Wide z = static_cast<Wide>(origin_[2]) + (cz + offset.dz);
        const Wide y = static_cast<Wide>(origin_[1]) + offset.dy;
        return {static_cast<float>(x), static_cast<float>(-z), static_cast<float>(y)};
    }

    // The distance of column (or row) i from the origin: exact, since an
    // index of 31 bits times a float of 24 fits 64 bits.
    Wide along(int32_t i) const { return static_cast<Wide>(i) * static_cast<Wide>(cellSize_); }

    Vec3 cellOrigin(Wide cx, Wide cz) const {
        return {static_cast<float>(static_cast<Wide>(origin_[0]) + cx), origin_[1],
                static_cast<float>(static_cast<Wide>(origin_[2]) + cz)};
    }

    // The timer's connections are made when the writer reads them: one
    // group of `cells` each for T1, T0 and T10.
    Entity timer() const {
        const Grid grid = *this;
        return Entity{
            {EPString{"classname", "logic_timer"}, EPVec3{"origin", at(0, 0, timerAt)}, EPFloat{"RefireTime", 1.0f}},
            common::IndexedList<EConnection>(static_cast<std::size_t>(3 * cells_),
                                             [grid](std::size_t i) {
                                                 const auto cell = static_cast<int64_t>(i) % grid.cells_;
                                                 switch (static_cast<int64_t>(i) / grid.cells_) {
                                                 case 0:
                                                     return link("OnTimer", grid.name(T1, cell), "SetValue", "0");
                                                 case 1:
                                                     return link("OnTimer", grid.name(T0, cell), "Trigger");
                                                 default:
                                                     return link("OnTimer", grid.name(T10, cell), "Trigger");
                                                 }
                                             }),
            {}};
    }

    // The entities of one cell, refilled for every cell and handed on in
    // turn, and the cell's names.
    struct CellScratch {
        std::array<Entity, slotCount + 1> entities;
        std::array<std::string, slotCount> names;
    };

    // The cell's entities, each handed to `out` as it is made.
    void visitCell(const common::ProducedList<Entity>::Visit& out, int32_t ix, int32_t iz, WrapAround wrap,
                   const CellSolids& solids, CellScratch& scratch) const {
        const int64_t i = index(ix, iz);
        std::array<std::string, slotCount>& t = scratch.names;
        for (int slot = 0; slot < slotCount; ++slot) {
            setName(t[slot], slot, i);
        }
        const Wide cx = along(ix);
        const Wide cz = along(iz);
        auto next = scratch.entities.begin();
        // Fills the next entity with `fill` and hands it on.
        const auto entity = [&](const auto& fill) {
            {
                Refill refill(*next);
                fill(refill);
            }
            out(*next++);
        };
        // "classname", "origin", "targetname".
        const auto logic = [&](Refill& e, const char* classname, Slot slot, Offset offset) {
            e.text("classname", classname);
            e.vector("origin", at(cx, cz, offset));
            e.text("targetname", t[slot]);
        };

        // Counting: a live cell's T0 adds 1 to T1 of each neighbour.
        entity([&](Refill& e) {
            logic(e, "logic_relay", T0, t0At);
            e.integer("StartDisabled", 1);
            std::string target;
            for (const auto& [nx, nz] : cellNeighbours(cellsW_, cellsL_, wrap.wrapAroundX, wrap.wrapAroundZ, ix, iz)) {
                setName(target, T1, index(nx, nz));
                e.link("OnTrigger", target, "Add", "1");
            }
        });
        entity([&](Refill& e) {
            logic(e, "logic_relay", T10, t10At);
            e.link("OnTrigger", t[T1], "GetValue");
            e.link("OnTrigger", t[T2], "Trigger");
            e.link("OnTrigger", t[T4], "Trigger");
        });
        entity([&](Refill& e) {
            logic(e, "math_counter", T1, t1At);
            e.link("OnGetValue", t[T6], "SetValue");
            e.link("OnGetValue", t[T7], "SetValue");
        });
        entity([&](Refill& e) {
            logic(e, "math_counter", T6, t6At);
            e.link("OnGetValue", t[T3], "InValue");
        });
        entity([&](Refill& e) {
            logic(e, "math_counter", T7, t7At);
            e.link("OnGetValue", t[T5], "InValue");
        });

        // The rule: a live cell (T2, T3) stays live with 2 or 3 live
        // neighbours, a dead one (T4, T5) comes alive with exactly 3.
        entity([&](Refill& e) {
            logic(e, "logic_relay", T2, t2At);
            e.integer("StartDisabled", 1);
            e.link("OnTrigger", t[T6], "GetValue");
        });
        entity([&](Refill& e) {
            logic(e, "logic_case", T3, t3At);
            caseSelector(e, t, [](int count) { return count == 2 || count == 3; });
        });
        entity([&](Refill& e) {
            logic(e, "logic_relay", T4, t4At);
            e.link("OnTrigger", t[T7], "GetValue");
        });
        entity([&](Refill& e) {
            logic(e, "logic_case", T5, t5At);
            caseSelector(e, t, [](int count) { return count == 3; });
        });

        // The switch: T8 makes the cell live, T9 dead.
        entity([&](Refill& e) {
            logic(e, "logic_relay", T8, t8At);
            e.link("OnTrigger", t[T0], "Enable");
            e.link("OnTrigger", t[T2], "Enable");
            e.link("OnTrigger", t[T4], "Disable");
            e.link("OnTrigger", t[T11], "Enable");
        });
        entity([&](Refill& e) {
            logic(e, "logic_relay", T9, t9At);
            e.link("OnTrigger", t[T0], "Disable");
            e.link("OnTrigger", t[T2], "Disable");
            e.link("OnTrigger", t[T4], "Enable");
            e.link("OnTrigger", t[T11], "Disable");
        });
        const Vec3 c = cellOrigin(cx, cz);
        next->brushes = solids.tile(c);
        entity([&](Refill& e) {
            e.text("classname", "func_brush");
            e.text("targetname", t[T11]);
            e.integer("Solidity", 1);
            e.integer("disableshadows", 1);
            e.integer("StartDisabled", 1);
        });
        next->brushes = solids.trigger(c);
        entity([&](Refill& e) {
            e.text("classname", "trigger_multiple");
            e.number("wait", 0.0f);
            e.link("OnStartTouch", t[T8], "Trigger");
        });
    }

private:
    // "t" and the number of the slot's entity of the cell. At most eleven
    // characters of a 32-bit number: the grid was refused if any name would
    // not fit.
    void setName(std::string& out, int slot, int64_t cell) const {
        char text[12];
        text[0] = 't';
        const auto end =
            std::to_chars(text + 1, text + sizeof text, static_cast<int32_t>(nameBase_ + slot * cells_ + cell)).ptr;
        out.assign(text, end);
    }

    // Cases "0" to "8", the neighbour count; each triggers T8 when the cell
    // is to be live afterwards, T9 otherwise.
    template <class Lives>
    static void caseSelector(Refill& e, const std::array<std::string, slotCount>& t, Lives lives) {
        static constexpr const char* keys[] = {"Case01", "Case02", "Case03", "Case04", "Case05",
                                               "Case06", "Case07", "Case08", "Case09"};
        static constexpr const char* outputs[] = {"OnCase01", "OnCase02", "OnCase03", "OnCase04", "OnCase05",
                                                  "OnCase06", "OnCase07", "OnCase08", "OnCase09"};
        static constexpr const char* counts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
        for (int count = 0; count < 9; ++count) {
            e.text(keys[count], counts[count]);
            e.link(outputs[count], t[lives(count) ? T8 : T9], "Trigger");
        }
    }

    int32_t cellsW_;
    int32_t cellsL_;
    int64_t cells_;
    int64_t nameBase_;
    float cellSize_;
    Vec3 origin_;
};

} // namespace

common::ProducedList<vmf::Entity> cellGridEntities(int32_t cellsW, int32_t cellsL, float cellSize,
                                                   WrapAroundSource wrap, Vec3 gridOrigin, int32_t nameBase,
                                                   CellSolids solids) {
    const bool hasCells = cellsW >= 1 && cellsL >= 1;
    if (hasCells && !cellNamesFit(cellsW, cellsL, nameBase)) {
        throw lifeLevelTooLarge(cellsW, cellsL, cellSize);
    }
    const Grid grid(hasCells ? cellsW : 0, hasCells ? cellsL : 0, cellSize, gridOrigin, nameBase);
    return common::ProducedList<vmf::Entity>(
        [grid, wrap = std::move(wrap), solids = std::move(solids)](const common::ProducedList<Entity>::Visit& out) {
            out(grid.timer());
            if (grid.cells() == 0) {
                return;
            }
            // Read here, where the first cell's T0 is made, and kept for
            // every cell.
            const WrapAround flags = wrap();
            Grid::CellScratch scratch;
            for (int32_t iz = 0; iz < grid.cellsL(); ++iz) {
                for (int32_t ix = 0; ix < grid.cellsW(); ++ix) {
                    grid.visitCell(out, ix, iz, flags, solids, scratch);
                }
            }
        });
}

} // namespace tarnwick::levels
