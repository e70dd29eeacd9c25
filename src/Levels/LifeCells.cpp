/*
 * Turns the game-of-life tile and trigger sequences into the cell grid's piece action.
 * bindCellPieces captures the two sequences and returns a builder. Given the grid size, cell size,
 * wrap source and origin, the builder yields an action. Running that action with a generator state
 * calls lifeCells, which returns the state as it came in. Alongside the state, lifeCells returns
 * an empty first part and the entities built by cellGridEntities, with each cell's solids made by
 * placing a sequence at that cell's origin.
 */
#include "Levels/LifeCells.hpp"

#include "Levels/CellGrid.hpp"

namespace tarnwick::levels {

namespace {

// The solids of a sequence placed at a cell's origin; every parameter of
// the cell sequences stays false.
std::function<std::vector<vmf::Brush>(Vec3)> placed(const PreparedSequence& sequence) {
    // The sequence is captured by value, so the returned function stays usable after the caller's
    // sequence is gone.
    return [sequence](Vec3 cellOrigin) {
        static const std::vector<bool> noValues;
        std::vector<vmf::Brush> brushes;
        levelparts::appendSolids(brushes, levelparts::instantiateSequence(sequence, noValues, cellOrigin));
        return brushes;
    };
}

} // namespace

std::pair<GeneratorState, PieceSet> lifeCells(const PreparedSequence& golTile, const PreparedSequence& golTrigger,
                                              int32_t cellsW, int32_t cellsL, float cellSize,
                                              const WrapAroundSource& wrap, Vec3 gridOrigin, GeneratorState state) {
    return {state, PieceSet{{},
                            cellGridEntities(cellsW, cellsL, cellSize, wrap, gridOrigin, state.first,
                                             CellSolids{placed(golTile), placed(golTrigger)})}};
}

CellPieces bindCellPieces(PreparedSequence golTile, PreparedSequence golTrigger) {
    // The outer lambda takes the sequences by move; the inner lambda copies them again, so each
    // action it returns owns its own sequences and wrap source.
    return [golTile = std::move(golTile), golTrigger = std::move(golTrigger)](
               int32_t cellsW, int32_t cellsL, float cellSize, WrapAroundSource wrap, Vec3 gridOrigin) -> PieceAction {
        return
            [golTile, golTrigger, cellsW, cellsL, cellSize, wrap = std::move(wrap), gridOrigin](GeneratorState state) {
                return lifeCells(golTile, golTrigger, cellsW, cellsL, cellSize, wrap, gridOrigin, state);
            };
    };
}

} // namespace tarnwick::levels
