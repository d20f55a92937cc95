#pragma once
// One kind of unit, as authored in the content files, and the unit enumerations shared by the
// configuration, the events and the battle.

#include <string>

namespace lb {

/// Combat kind of a unit.
enum class UnitType { Melee = 0, Ranged = 1, Decoy = 2, Boss = 3, Kamikaze = 4 };

/// Unit kind; also the player's unit slot (Small = slot one).
enum class EnemyType { Small = 0, Medium = 1, Large = 2 };

/// Authored, read-only at run time. The defaults are those of a newly authored unit.
struct UnitConfig {
    std::string UnitName;
    lb::UnitType UnitType = lb::UnitType::Melee;
    std::string ProjectilePrefab; // template name
    bool IsBallisticProjectile = true;
    bool ProjectileIgnoreGravity = false;
    float ProjectileSpeed = 10.0f;
    bool IsProjectileRotating = false;
    float ProjectileRotationSpeed = 90.0f;
    bool ExplodeOnHit = false;
    float ImpactExplosionRadius = 1.0f;
    float ImpactExplosionDamageMulti = 0.1f;
    std::string ImpactExplosionPrefab; // template name
    float MoveSpeed = 0.0f;
    float Damage = 0.0f;
    float Dps = 0.5f;
    float Hp = 10.0f;
    float AttackRange = 1.0f;
    int FrameCount = 60;
    float AttackDuration = 0.5f;
    bool HasLoopedAttack = false;
    std::string UnitPrefab; // template name of the unit's node
    std::string Icon;       // sprite name
};

} // namespace lb
