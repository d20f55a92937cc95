#pragma once
// The point a unit aims at, on a unit or a castle.

#include "platform/scene/ComponentRef.h"
#include "battle/core/TypeEntity.h"
#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace lb {

class Entity;

class TargetPoint : public Component {
public:
    /// The Entity on this node or its nearest ancestor that has one (found once, then held).
    lb::Entity* Entity();
    Vec2 Position() const;
    /// The nearest living unit of `side` to `position` (the earlier in its list on equal distance);
    /// nullptr for an empty list or the castle side.
    static TargetPoint* GetBuffered(Vec2 position, TypeEntity side);

private:
    ComponentRef<lb::Entity> _entity;
};

} // namespace lb
