#pragma once
// An arcing shell (k = -1.2) that hits its target once within 0.2 of the stored target point.

#include "battle/war/WarEntity.h"
#include "platform/core/Math.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

class Entity;
class TargetPoint;

class Shell : public WarEntity {
public:
    explicit Shell(float speed = 1.5f) : _speed(speed) {}

    void Initialize(Vec2 launchPoint, Vec2 targetPoint, float damage, TargetPoint* target, Entity* source);
    bool GameUpdate() override;

private:
    ComponentRef<TargetPoint> _targetPoint;
    ComponentRef<Entity> _source;
    Vec2 _launchPoint;
    Vec2 _targetPointPosition;
    float _damage = 0.0f;
    float _speed;
};

} // namespace lb
