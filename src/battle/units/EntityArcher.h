#pragma once
// The ranged unit: its attack launches a projectile from `_attackPoint` instead of striking.

#include "battle/units/Entity.h"

namespace lb {

struct EntityArcherDef {
    int _artifactIndex = 0;  // projectile template index in the WarFactory
    NodeHandle _attackPoint; // where the projectile starts
};

class EntityArcher : public Entity {
public:
    EntityArcher(EntityDef def, EntityArcherDef archer) : Entity(std::move(def)), _archer(archer) {}

    void Create() override;
    void Attack() override;
    void LaunchAttack() override;

private:
    EntityArcherDef _archer;
    float _launchSpeed = 0.0f;
};

} // namespace lb
