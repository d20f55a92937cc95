#include "battle/units/TargetPoint.h"

#include "battle/units/Entity.h"
#include "battle/step/Game.h"

namespace lb {

lb::Entity* TargetPoint::Entity() {
    if (lb::Entity* e = _entity.Get()) return e;
    _entity.Bind(GetNode().GetComponentInParent<lb::Entity>());
    return _entity.Get();
}

Vec2 TargetPoint::Position() const {
    return GetNode().Position();
}

TargetPoint* TargetPoint::GetBuffered(Vec2 position, TypeEntity side) {
    return Game::NearestTarget(position, side);
}

} // namespace lb
