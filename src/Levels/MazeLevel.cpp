#include "Levels/MazeLevel.hpp"

#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/FatalError.hpp"
#include "Levels/MazeGraph.hpp"
#include "Levels/SpanningTreeWalk.hpp"
#include "Tarnwick/LevelParts/Generators.hpp"

namespace tarnwick::levels {

namespace {

constexpr int64_t cellSize = 256;

float nextNumber(FloatStream& stream) {
    const std::optional<float> r = stream.next();
    if (!r) {
        throw FatalError("genMaze: the stream of random numbers ended before the maze");
    }
    return *r;
}

// The size check. Beyond the count of cells, the player start in the last
// column or row has the largest coordinate: 256 * (cells - 1) + 128.
void checkSize(int32_t cellsW, int32_t cellsL) {
    if (cellsW < 1 || cellsL < 1) {
        throw FatalError("\"cellsW and cellsL must both be >= 1.\"");
    }
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    const int64_t cells = int64_t{cellsW} * int64_t{cellsL};
    const int64_t farX = cellSize * (int64_t{cellsW} - 1) + cellSize / 2;
    const int64_t farZ = cellSize * (int64_t{cellsL} - 1) + cellSize / 2;
    if (cells > limit || farX > limit || farZ > limit) {
        throw FatalError("\"cellsW = " + std::to_string(cellsW) + " and cellsL = " + std::to_string(cellsL) +
                         " are too large: the cell count and the coordinates must fit in 32 bits.\"");
    }
}

float gridOffset(int32_t cells) {
    return static_cast<float>(-cellSize * int64_t{cells / 2});
}

// The actions 0 .. count - 1, each made by `make` when runGenerators reaches
// it, so that a large maze never holds all its actions at once.
template <class Make>
class ActionRange {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = PieceAction;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Make* make, int64_t at) : make_(make), at_(at) {}
        PieceAction operator*() const { return (*make_)(at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        void operator++(int) { ++at_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const Make* make_ = nullptr;
        int64_t at_ = 0;
    };

    ActionRange(Make make, int64_t count) : make_(std::move(make)), count_(count) {}
    Iterator begin() const { return Iterator(&make_, 0); }
    Iterator end() const { return Iterator(&make_, count_); }
    std::size_t size() const { return static_cast<std::size_t>(count_); }

private:
    Make make_;
    int64_t count_;
};

vmf::Entity playerStart(float xOffset, float zOffset, int64_t sx, int64_t sz, float heading) {
    const float x = xOffset + static_cast<float>(cellSize * sx + cellSize / 2);
    const float z = zOffset + static_cast<float>(cellSize * sz + cellSize / 2);
    return vmf::Entity{{vmf::EPString{"classname", "info_player_start"}, vmf::EPVec3{"origin", Vec3{x, -z, 16.0f}},
                        vmf::EPVec3{"angles", Vec3{0.0f, heading, 0.0f}}},
                       {},
                       {}};
}

} // namespace

vmf::World genMaze(const TilePieces& tilePieces, const LightPieces& lightPieces, int32_t cellsW, int32_t cellsL,
                   FloatStream& stream) {
    const std::optional<float> r1 = stream.next();
    const std::optional<float> r2 = r1 ? stream.next() : std::nullopt;
    const std::optional<float> r3 = r2 ? stream.next() : std::nullopt;
    if (!r3) {
        throw FatalError("genMaze: the stream of random numbers holds fewer than three numbers");
    }
    checkSize(cellsW, cellsL);

    const int64_t sx = pickIndex(cellsW, *r1);
    const int64_t sz = pickIndex(cellsL, *r2);
    const auto heading = static_cast<float>(90 * pickIndex(4, *r3));

    MazeGrid grid = buildMazeGraph(cellsW, cellsL, static_cast<int32_t>(sx), static_cast<int32_t>(sz));
    const MazeGraph carved = startTreeWalk(std::move(grid.graph), stream);
    const MazeGraph reversed = reverseEdges(carved);
    const CellCoordinates& coordinates = grid.cellCoordinates;

    const float xOffset = gridOffset(cellsW);
    const float zOffset = gridOffset(cellsL);
    const int64_t cells = static_cast<int64_t>(coordinates.size());

    // Tile then light for every cell in index order; each light takes the
    // next number of the stream as the actions run.
    const auto action = [&](int64_t a) -> PieceAction {
        const int64_t c = a / 2;
        const auto [x, z] = coordinates[static_cast<std::size_t>(c)];
        const Vec3 origin{xOffset + static_cast<float>(cellSize * x), 0.0f,
                          zOffset + static_cast<float>(cellSize * z)};
        if (a % 2 == 0) {
            const auto wall = [&](bool border, int64_t neighbour) {
                return border || !passageOpen(carved, reversed, c, neighbour);
            };
            const Walls walls{wall(x == 0, c - 1), wall(x == cellsW - 1, c + 1), wall(z == 0, c - cellsW),
                              wall(z == cellsL - 1, c + cellsW)};
            return tilePieces(true, true, walls, Corners{true, true, true, true}, origin);
        }
        const bool warm = nextNumber(stream) < 0.25f;
        return lightPieces(false, !warm, warm, false, origin);
    };
    auto [finalState, results] =
        levelparts::runGenerators(ActionRange(action, 2 * cells), levelparts::initialGeneratorState);

    return assembleWorld(finalState, std::move(results), {playerStart(xOffset, zOffset, sx, sz, heading)});
}

} // namespace tarnwick::levels
