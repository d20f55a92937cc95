#pragma once
// The point a unit aims at, on a unit or a castle.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

class Entity;

class TargetPoint : public Component {
public:
    /// The unit or castle it stands for, which binds itself here when it binds its nodes; nullptr
    /// before that and once that one is gone.
    lb::Entity* Entity() const { return _entity.Get(); }
    Vec2 Position() const;

private:
    friend class lb::Entity;
    ComponentRef<lb::Entity> _entity;
};

} // namespace lb
