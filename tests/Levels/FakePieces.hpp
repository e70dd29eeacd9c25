#pragma once

// Piece builders that record every call and return marked pieces: a tile
// gives one world solid and one entity, a light or stair one entity, each
// marked with its kind and number ("tile 3"). A level makes its pieces again
// whenever its lists are walked, so a piece is numbered by the first call
// that asked for it. Tiles group when asked, taking the state's second
// counter as their id.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Levels/Pieces.hpp"

namespace tarnwick::levels {

struct PieceCall {
    std::string kind;
    std::string flags; // T or F per flag, in argument order
    Vec3 origin;
};

using PieceLog = std::vector<PieceCall>;

// Logs the call; its number is that of the first call with the same
// arguments.
inline std::size_t logCall(PieceLog& log, PieceCall call) {
    std::size_t number = 0;
    while (number < log.size() && !(log[number].kind == call.kind && log[number].flags == call.flags &&
                                     log[number].origin == call.origin)) {
        ++number;
    }
    log.push_back(std::move(call));
    return number;
}

inline std::string flagText(std::initializer_list<bool> flags) {
    std::string text;
    for (const bool flag : flags) {
        text += flag ? 'T' : 'F';
    }
    return text;
}

inline std::string wallText(const Walls& w) {
    return flagText({w.wallW, w.wallE, w.wallN, w.wallS});
}

inline std::string cornerText(const Corners& c) {
    return flagText({c.cornerNW, c.cornerSW, c.cornerNE, c.cornerSE});
}

inline vmf::Brush markerSolid(const std::string& marker, Vec3 origin, std::optional<vmf::Editor> editor) {
    vmf::Plane plane{origin, Vec3{0, 0, 16}, Vec3{16, 0, 0}, vmf::Visuals{marker, {{1, 0, 0}, 1, 0}, {{0, 1, 0}, 1, 0}}};
    return vmf::Brush{{plane}, editor};
}

inline vmf::Entity markerEntity(const std::string& marker, std::optional<vmf::Editor> editor) {
    return vmf::Entity{{vmf::EPString{"classname", marker}}, {}, {}, editor};
}

inline std::string markerOf(const vmf::Entity& entity) {
    return vmf::eString(entity.properties.at(0));
}

inline std::string markerOf(const vmf::Brush& brush) {
    return brush.planes.at(0).visuals.materialName;
}

inline TilePieces fakeTilePieces(PieceLog& log, bool groupTiles) {
    return [&log, groupTiles](bool floorCenterTiles, bool ceilingCenterTiles, Walls walls, Corners corners,
                              Vec3 origin) -> PieceAction {
        const std::string marker =
            "tile " + std::to_string(logCall(log, PieceCall{"tile",
                                                            flagText({floorCenterTiles, ceilingCenterTiles}) + " " +
                                                                wallText(walls) + " " + cornerText(corners),
                                                            origin}));
        return [marker, origin, groupTiles](GeneratorState state) {
            if (!groupTiles) {
                return std::pair{state, PieceSet{{markerSolid(marker, origin, std::nullopt)},
                                                 {markerEntity(marker, std::nullopt)}}};
            }
            const vmf::Editor editor{state.second};
            return std::pair{GeneratorState{state.first, state.second + 1},
                             PieceSet{{markerSolid(marker, origin, editor)}, {markerEntity(marker, editor)}}};
        };
    };
}

inline PieceAction markedEntityAction(const std::string& marker) {
    return [marker](GeneratorState state) { return std::pair{state, PieceSet{{}, {markerEntity(marker, std::nullopt)}}}; };
}

inline LightPieces fakeLightPieces(PieceLog& log) {
    return [&log](bool thinWhite, bool thinCold, bool thinWarm, bool wideCold, Vec3 origin) {
        const std::string marker =
            "light " + std::to_string(logCall(log, PieceCall{"light", flagText({thinWhite, thinCold, thinWarm, wideCold}),
                                                             origin}));
        return markedEntityAction(marker);
    };
}

inline StairPieces fakeStairPieces(PieceLog& log) {
    return [&log](bool startsOnFloor, bool endsAtTop, StairDirections d, Vec3 origin) {
        const std::string marker =
            "stair " + std::to_string(logCall(log, PieceCall{"stair",
                                                             flagText({startsOnFloor, endsAtTop}) + " " +
                                                                 flagText({d.dirW, d.dirE, d.dirN, d.dirS}),
                                                             origin}));
        return markedEntityAction(marker);
    };
}

} // namespace tarnwick::levels
