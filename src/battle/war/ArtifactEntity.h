#pragma once
// The ranged unit's projectile: it flies by its move type toward the target unit's current position
// and hits it (with an optional hit effect) once within 0.1.

#include "battle/core/MoveType.h"
#include "battle/war/WarEntity.h"
#include "platform/core/Math.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

class Entity;
class TargetPoint;

struct ArtifactEntityDef {
    lb::MoveType MoveType = lb::MoveType::Linear;
    float _rotateTime = 1.0f; // seconds per turn (LinearRotate)
    float _curvature = -1.0f; // Curve: the arc's k; negative rises
    float _speed = 1.5f;
};

class ArtifactEntity : public WarEntity {
public:
    explicit ArtifactEntity(ArtifactEntityDef def = {}) : _def(def) {}

    /// Places the projectile at `launchPoint`; `source` may die in flight (its hit is then ignored).
    void Initialize(Vec2 launchPoint, Vec2 targetPoint, float damage, int effectHitIndex, TargetPoint* target,
                    Entity* source);
    bool GameUpdate() override;

    const ArtifactEntityDef& Def() const { return _def; }

private:
    ArtifactEntityDef _def;
    ComponentRef<TargetPoint> _targetPoint;
    ComponentRef<Entity> _source;
    Vec2 _launchPoint;
    Vec2 _targetPointPosition;
    float _damage = 0.0f;
    float _timeMove = 0.0f;
    int _effectHitIndex = -1;
    bool _spinning = false;
};

} // namespace lb
