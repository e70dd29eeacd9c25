#pragma once

// A level's lists walked once into plain vectors, for tests that read a small
// map element by element. Walking runs whatever makes the elements, so a
// fault the walk meets is raised here.

#include <utility>
#include <vector>

#include "Common/ProducedList.hpp"
#include "Levels/Pieces.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::testing {

struct ListedWorld {
    std::vector<vmf::Brush> brushes;
    std::vector<vmf::Entity> entities;
    std::vector<vmf::Group> groups;
};

// In the writer's order: solids, groups, entities.
inline ListedWorld listed(const vmf::World& world) {
    ListedWorld out;
    out.brushes = common::elementsOf(world.brushes);
    out.groups = common::elementsOf(world.groups);
    out.entities = common::elementsOf(world.entities);
    return out;
}

// The world that holds these lists.
inline vmf::World worldOf(ListedWorld listed) {
    return vmf::World{std::move(listed.brushes), std::move(listed.entities), std::move(listed.groups)};
}

// An entity's connections, to change and put back.
inline std::vector<vmf::EConnection> connectionsOf(const vmf::Entity& entity) {
    return std::vector<vmf::EConnection>(entity.connections.begin(), entity.connections.end());
}

struct ListedPieces {
    std::vector<vmf::Brush> worldSolids;
    std::vector<vmf::Entity> entities;
};

inline ListedPieces listed(const levels::PieceSet& pieces) {
    return ListedPieces{common::elementsOf(pieces.worldSolids), common::elementsOf(pieces.entities)};
}

} // namespace tarnwick::testing
