/*
 * Flies a projectile at a live target and delivers its damage on arrival. Initialize must run
 * first, since it binds the target and source and resets the travel counter. GameUpdate then moves
 * it by its move type, returning true while in flight and false once it has hit or lost its
 * target.
 */
#include "battle/war/ArtifactEntity.h"

#include "battle/core/Arc.h"
#include "battle/core/BattleWorld.h"
#include "battle/units/Entity.h"
#include "battle/units/TargetPoint.h"
#include "platform/tween/TweenSystem.h"

namespace lb {

void ArtifactEntity::Initialize(Vec2 launchPoint, Vec2 targetPoint, float damage, int effectHitIndex,
                                TargetPoint* target, Entity* source) {
    GetNode().SetPosition(launchPoint);
    _launchPoint = launchPoint;
    _targetPointPosition = targetPoint;
    _damage = damage;
    _effectHitIndex = effectHitIndex;
    _targetPoint.Bind(target);
    _source.Bind(source);
    _timeMove = 0.0f;
}

bool ArtifactEntity::GameUpdate() {
    const float dt = GetTime().DeltaTime();
    // Grows by speed times time: at speed 1.5 it reaches 1.0 after about 0.67 s, which is when a
    // Cut projectile jumps to its goal.
    _timeMove += _def._speed * dt;
    TargetPoint* target = _targetPoint.Get();
    if (!target) return false; // the target was destroyed in flight
    Node& node = GetNode();
    // Read again each step, so the projectile homes in on a moving target.
    const Vec2 goal = target->Position();
    const Vec2 position = node.Position();
    switch (_def.MoveType) {
    case MoveType::Curve: {
        const float x = Arc::MoveTowards(position.x, goal.x, _timeMove);
        const Vec2 next{
            x, Arc::Y(x, _launchPoint.x, goal.x, _launchPoint.y, _targetPointPosition.y, _def._curvature)};
        node.SetRotation(Arc::Angle(next - position, node.Rotation()));
        node.SetPosition(next);
        break;
    }
    case MoveType::Linear:
    case MoveType::LinearRotate: {
        const Vec2 step = (goal - position).Normalized() * (_def._speed * dt);
        if (_def.MoveType == MoveType::Linear)
            node.SetRotation(Arc::Angle(step, node.Rotation()));
        else if (!_spinning) {
            // The tween loops forever, so the flag makes sure only one is started.
            _spinning = true;
            TweenSystem::Of(GetScene())
                .LocalRotate(
                    node.Handle(), -360.0f,
                    {.duration = _def._rotateTime, .ease = Ease::Linear, .loops = -1, .relative = true});
        }
        // Landing exactly on the goal when it is nearer than one step prevents overshooting and
        // swinging back and forth around it.
        if (Vec2::Distance(goal, position) < step.Length())
            node.SetPosition(goal);
        else
            node.SetPosition(position + step);
        break;
    }
    case MoveType::Cut:
        if (_timeMove >= 1.0f) node.SetPosition(goal);
        break;
    }
    if (Vec2::Distance(node.Position(), goal) >= 0.1f) return true;
    // The effect's direction is -1 when the shot came from the right of the goal, otherwise 1; an
    // index of -1 means no effect.
    if (_effectHitIndex != -1 && _world)
        _world->SpawnEffect(_effectHitIndex, goal, (_launchPoint - goal).x > 0.0f ? -1 : 1);
    // The source may have died in flight, in which case ApplyDamage ignores the hit, though the
    // effect has already been spawned.
    if (Entity* unit = target->Entity()) unit->ApplyDamage(_damage, _source.Get());
    return false;
}

} // namespace lb
