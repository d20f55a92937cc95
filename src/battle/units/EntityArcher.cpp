#include "battle/units/EntityArcher.h"

#include "battle/war/ArtifactEntity.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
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
    if (!point || !(_target == _targetCacheInAttack)) return;
    PlayAttackSound();
    ArtifactEntity* shot = _def._useArtifactTesting ? Cheating::SpawnArtifact(_archer._artifactIndex)
                                                    : Game::SpawnArtifact(_archer._artifactIndex);
    if (!shot) return;
    const Node* from = LiveNode(GetScene(), _archer._attackPoint);
    const Vec2 at = point->Position();
    shot->Initialize(from ? from->Position() : GetModelPosition(), at, entityStats.GetAttackDamage(),
                     _def._effectHitIndex, point, this);
}

} // namespace lb
