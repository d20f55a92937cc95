/*
 * Flies a shell toward a target point: Initialize stores the launch data, and each GameUpdate
 * advances x, derives the height from it and turns the shell along the step. False ends the
 * flight, after a hit or when the target is gone.
 */
#include "battle/war/Shell.h"

#include "battle/core/Arc.h"
#include "battle/units/Entity.h"
#include "battle/units/TargetPoint.h"

namespace lb {

void Shell::Initialize(Vec2 launchPoint, Vec2 targetPoint, float damage, TargetPoint* target,
                       Entity* source) {
    GetNode().SetPosition(launchPoint);
    _launchPoint = launchPoint;
    _targetPointPosition = targetPoint;
    _damage = damage;
    _targetPoint.Bind(target);
    _source.Bind(source);
}

bool Shell::GameUpdate() {
    TargetPoint* target = _targetPoint.Get();
    // Checked on each step because the target can disappear in flight; no damage is dealt then.
    if (!target) return false;
    Node& node = GetNode();
    const Vec2 position = node.Position();
    const float goalX = target->Position().x;
    const float x = Arc::MoveTowards(position.x, goalX, _speed * GetTime().DeltaTime());
    const Vec2 next{x, Arc::Y(x, _launchPoint.x, goalX, _launchPoint.y, _targetPointPosition.y, -1.2f)};
    node.SetRotation(Arc::Angle(next - position, node.Rotation()));
    node.SetPosition(next);
    if (Vec2::Distance(next, _targetPointPosition) >= 0.2f) return true;
    if (Entity* unit = target->Entity()) unit->ApplyDamage(_damage, _source.Get());
    return false;
}

} // namespace lb
