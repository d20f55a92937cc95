#pragma once
// The two sides' lists of listed units and, slot by slot beside them, what a step reads of their
// nodes: the snapshot at a step's start visits the nodes and no unit, a unit reads its positions from
// here, and the nearest-unit search runs over the snapshot's model positions. A unit's ListIndex is
// its slot. The read-ahead of the units a step reaches next lives here too, out of the unit's rules.

#include "battle/core/TypeEntity.h"
#include "battle/step/PointIndex.h"
#include "platform/core/Math.h"
#include "platform/scene/Node.h"

#include <vector>

namespace lb {

class Entity;
class Scene;

class UnitLists {
public:
    /// The live list of `side` (Own, or Enemy for any other value); valid until the next Add or Remove.
    const std::vector<Entity*>& Of(TypeEntity side) const { return Side(side).units; }
    /// Appends the unit to the list of `side` with its nodes' positions as they are now.
    void Add(Scene& scene, TypeEntity side, Entity& entity);
    /// Takes the unit out of the list of `side` (the last one moves into its slot); nothing when it is
    /// not listed there.
    void Remove(TypeEntity side, Entity& entity);
    /// Takes the positions of one side's (or both sides') units from their nodes.
    void Refresh(Scene& scene, TypeEntity side);
    void Refresh(Scene& scene);
    /// A listed unit's positions as last taken; false for a unit not listed.
    bool Positions(const Entity& entity, Vec2& at, Vec2& model) const;
    /// Asks the memory for the units of the list a step reaches after `entity`, and for the parts they
    /// read, so that their misses overlap this unit's work. Changes nothing.
    void ReadAhead(const Entity& entity) const;
    /// The unit of `side` whose model was nearest to `position` when last taken; nullptr for none.
    Entity* Nearest(TypeEntity side, Vec2 position) const;

private:
    struct Listed {
        std::vector<Entity*> units;
        std::vector<Node*> roots;
        std::vector<NodeHandle> models;
        std::vector<const Node*> modelHints; // where each model was when listed; only read ahead
        std::vector<Vec2> at;                // each root's position
        PointIndex positions;                // each model's position
    };
    const Listed& Side(TypeEntity side) const { return side == TypeEntity::Own ? _own : _enemy; }
    Listed& Side(TypeEntity side) { return side == TypeEntity::Own ? _own : _enemy; }
    /// The side the unit is listed in at ListIndex; nullptr when it is not.
    const Listed* ListedIn(const Entity& entity) const;
    void Refresh(Scene& scene, Listed& listed);

    Listed _own;
    Listed _enemy;
    std::vector<Vec2> _positionScratch;
};

} // namespace lb
