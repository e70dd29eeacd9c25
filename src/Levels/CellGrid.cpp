#include "Levels/CellGrid.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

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

class Grid {
public:
    Grid(int32_t cellsW, int32_t cellsL, float cellSize, Vec3 origin, int32_t nameBase)
        : cellsW_(cellsW), cellsL_(cellsL), cells_(static_cast<int64_t>(cellsW) * cellsL), nameBase_(nameBase),
          cellSize_(cellSize), origin_(origin) {}

    int64_t cells() const { return cells_; }

    int64_t index(int32_t ix, int32_t iz) const { return ix + static_cast<int64_t>(iz) * cellsW_; }

    std::string name(int slot, int64_t cell) const {
        // "t" and at most eleven characters of a 32-bit number: the grid was
        // refused if any name would not fit.
        char text[12];
        text[0] = 't';
        const auto end =
            std::to_chars(text + 1, text + sizeof text, static_cast<int32_t>(nameBase_ + slot * cells_ + cell)).ptr;
        return std::string(text, end);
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

    Entity timer() const {
        Entity timer{
            {EPString{"classname", "logic_timer"}, EPVec3{"origin", at(0, 0, timerAt)}, EPFloat{"RefireTime", 1.0f}},
            {},
            {}};
        timer.connections.reserve(static_cast<size_t>(3 * cells_));
        for (int64_t i = 0; i < cells_; ++i) {
            timer.connections.push_back(link("OnTimer", name(T1, i), "SetValue", "0"));
        }
        for (int64_t i = 0; i < cells_; ++i) {
            timer.connections.push_back(link("OnTimer", name(T0, i), "Trigger"));
        }
        for (int64_t i = 0; i < cells_; ++i) {
            timer.connections.push_back(link("OnTimer", name(T10, i), "Trigger"));
        }
        return timer;
    }

    void appendCell(std::vector<Entity>& out, int32_t ix, int32_t iz, WrapAround wrap, const CellSolids& solids) const {
        const int64_t i = index(ix, iz);
        std::array<std::string, slotCount> t;
        for (int slot = 0; slot < slotCount; ++slot) {
            t[slot] = name(slot, i);
        }
        const Wide cx = along(ix);
        const Wide cz = along(iz);
        // "classname", "origin", "targetname", with room for `more`.
        const auto logic = [&](const char* classname, Slot slot, Offset offset, size_t more = 0) {
            std::vector<vmf::EntityProperty> properties;
            properties.reserve(3 + more);
            properties.push_back(EPString{"classname", classname});
            properties.push_back(EPVec3{"origin", at(cx, cz, offset)});
            properties.push_back(EPString{"targetname", t[slot]});
            return properties;
        };

        // Counting: a live cell's T0 adds 1 to T1 of each neighbour.
        Entity t0{logic("logic_relay", T0, t0At, 1), {}, {}};
        t0.properties.push_back(EPInt{"StartDisabled", 1});
        const auto neighbours = cellNeighbours(cellsW_, cellsL_, wrap.wrapAroundX, wrap.wrapAroundZ, ix, iz);
        t0.connections.reserve(neighbours.size());
        for (const auto& [nx, nz] : neighbours) {
            t0.connections.push_back(link("OnTrigger", name(T1, index(nx, nz)), "Add", "1"));
        }
        out.push_back(std::move(t0));
        out.push_back(Entity{logic("logic_relay", T10, t10At),
                             {link("OnTrigger", t[T1], "GetValue"), link("OnTrigger", t[T2], "Trigger"),
                              link("OnTrigger", t[T4], "Trigger")},
                             {}});
        out.push_back(Entity{logic("math_counter", T1, t1At),
                             {link("OnGetValue", t[T6], "SetValue"), link("OnGetValue", t[T7], "SetValue")},
                             {}});
        out.push_back(Entity{logic("math_counter", T6, t6At), {link("OnGetValue", t[T3], "InValue")}, {}});
        out.push_back(Entity{logic("math_counter", T7, t7At), {link("OnGetValue", t[T5], "InValue")}, {}});

        // The rule: a live cell (T2, T3) stays live with 2 or 3 live
        // neighbours, a dead one (T4, T5) comes alive with exactly 3.
        Entity t2{logic("logic_relay", T2, t2At, 1), {link("OnTrigger", t[T6], "GetValue")}, {}};
        t2.properties.push_back(EPInt{"StartDisabled", 1});
        out.push_back(std::move(t2));
        out.push_back(
            caseSelector(logic("logic_case", T3, t3At, 9), t, [](int count) { return count == 2 || count == 3; }));
        out.push_back(Entity{logic("logic_relay", T4, t4At), {link("OnTrigger", t[T7], "GetValue")}, {}});
        out.push_back(caseSelector(logic("logic_case", T5, t5At, 9), t, [](int count) { return count == 3; }));

        // The switch: T8 makes the cell live, T9 dead.
        out.push_back(Entity{logic("logic_relay", T8, t8At),
                             {link("OnTrigger", t[T0], "Enable"), link("OnTrigger", t[T2], "Enable"),
                              link("OnTrigger", t[T4], "Disable"), link("OnTrigger", t[T11], "Enable")},
                             {}});
        out.push_back(Entity{logic("logic_relay", T9, t9At),
                             {link("OnTrigger", t[T0], "Disable"), link("OnTrigger", t[T2], "Disable"),
                              link("OnTrigger", t[T4], "Enable"), link("OnTrigger", t[T11], "Disable")},
                             {}});
        const Vec3 c = cellOrigin(cx, cz);
        out.push_back(Entity{{EPString{"classname", "func_brush"}, EPString{"targetname", t[T11]}, EPInt{"Solidity", 1},
                              EPInt{"disableshadows", 1}, EPInt{"StartDisabled", 1}},
                             {},
                             solids.tile(c)});
        out.push_back(Entity{{EPString{"classname", "trigger_multiple"}, EPFloat{"wait", 0.0f}},
                             {link("OnStartTouch", t[T8], "Trigger")},
                             solids.trigger(c)});
    }

private:
    // Cases "0" to "8", the neighbour count; each triggers T8 when the cell
    // is to be live afterwards, T9 otherwise.
    template <class Lives>
    static Entity caseSelector(std::vector<vmf::EntityProperty> properties, const std::array<std::string, slotCount>& t,
                               Lives lives) {
        static constexpr const char* keys[] = {"Case01", "Case02", "Case03", "Case04", "Case05",
                                               "Case06", "Case07", "Case08", "Case09"};
        static constexpr const char* outputs[] = {"OnCase01", "OnCase02", "OnCase03", "OnCase04", "OnCase05",
                                                  "OnCase06", "OnCase07", "OnCase08", "OnCase09"};
        static constexpr const char* counts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
        Entity selector{std::move(properties), {}, {}};
        selector.connections.reserve(9);
        for (int count = 0; count < 9; ++count) {
            selector.properties.push_back(EPString{keys[count], counts[count]});
            selector.connections.push_back(link(outputs[count], t[lives(count) ? T8 : T9], "Trigger"));
        }
        return selector;
    }

    int32_t cellsW_;
    int32_t cellsL_;
    int64_t cells_;
    int64_t nameBase_;
    float cellSize_;
    Vec3 origin_;
};

} // namespace

std::vector<vmf::Entity> cellGridEntities(int32_t cellsW, int32_t cellsL, float cellSize, const WrapAroundSource& wrap,
                                          Vec3 gridOrigin, int32_t nameBase, const CellSolids& solids) {
    const bool hasCells = cellsW >= 1 && cellsL >= 1;
    if (hasCells && !cellNamesFit(cellsW, cellsL, nameBase)) {
        throw lifeLevelTooLarge(cellsW, cellsL, cellSize);
    }
    const Grid grid(hasCells ? cellsW : 0, hasCells ? cellsL : 0, cellSize, gridOrigin, nameBase);
    std::vector<Entity> out;
    out.reserve(static_cast<size_t>(slotCount + 1) * static_cast<size_t>(grid.cells()) + 1);
    out.push_back(grid.timer());
    if (!hasCells) {
        return out;
    }
    // Read here, where the first cell's T0 is built, and kept for every cell.
    const WrapAround flags = wrap();
    for (int32_t iz = 0; iz < cellsL; ++iz) {
        for (int32_t ix = 0; ix < cellsW; ++ix) {
            grid.appendCell(out, ix, iz, flags, solids);
        }
    }
    return out;
}

} // namespace tarnwick::levels
