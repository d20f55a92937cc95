#pragma once
// Makes units from templates and sets their walking speed from per-kind configurations. Owned by
// the scene assembly; it must outlive every unit it made.

#include "battle/core/FloatRange.h"
#include "battle/core/GameObjectFactory.h"
#include "battle/core/TypeEntity.h"
#include "config/UnitConfig.h"

#include <string>
#include <string_view>

namespace lb {

class BattleWorld;
class Entity;

class EntityFactory : public GameObjectFactory {
public:
    struct EnemyConfig {
        std::string prefab; // unit template name
        FloatRange scale{1.0f};
        FloatRange speed{1.0f};
        FloatRange pathOffset{0.0f};
        FloatRange health{100.0f};
    };

    EntityFactory(Scene& scene, std::string name) : GameObjectFactory(scene, std::move(name)) {}

    EnemyConfig small;
    EnemyConfig medium;
    EnemyConfig large;
    /// The side its templates are authored with: a unit's creation step draws its waypoint from it.
    TypeEntity side = TypeEntity::Own;

    /// An instance of `unitTemplate` (its root carries an Entity) acting in `world`, created and
    /// initialised with the kind's scale and speed draws. The world must outlive the unit.
    Entity* GetByPrefab(BattleWorld& world, std::string_view unitTemplate, EnemyType type);
    /// The same with the kind's own prefab.
    Entity* Get(BattleWorld& world, EnemyType type);
    /// nullptr for a value that names no kind.
    EnemyConfig* GetConfig(EnemyType type);
};

} // namespace lb
