/*
 * Turns the shared attack into a shot: Attack halts the body before the base attack runs, and
 * LaunchAttack later asks the world for a projectile carrying this unit's damage.
 */
#include "battle/units/EntityArcher.h"

#include "battle/core/BattleWorld.h"
#include "battle/units/TargetPoint.h"
#include "platform/physics/Rigidbody.h"

namespace lb {

void EntityArcher::Create() {
    Entity::Create();
    _launchSpeed = 0.0f; // kept for the template's sake; no rule reads it
}

void EntityArcher::Attack() {
    if (Rigidbody* body = _rigidbody.Get()) body->SetVelocity({});
    Entity::Attack();
}

void EntityArcher::LaunchAttack() {
    TargetPoint* point = _target.Get();
    // A target that is gone, or no longer the one cached for this attack, cancels the shot before
    // the sound plays.
    if (!point || !(_target == _targetCacheInAttack)) return;
    PlayAttackSound();
    if (!_world) return;
    // With no live attack point, the shot starts at the model's position.
    const Node* from = LiveNode(GetScene(), _archer._attackPoint);
    _world->SpawnArtifact({.index = _archer._artifactIndex,
                           .testScene = _def._useArtifactTesting,
                           .from = from ? from->Position() : GetModelPosition(),
                           .to = point->Position(),
                           .damage = entityStats.GetAttackDamage(),
                           .effectHitIndex = _def._effectHitIndex,
                           .target = point,
                           .source = this});
}

} // namespace lb
