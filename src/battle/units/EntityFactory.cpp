/*
 * Builds a unit from a template in a fixed order: instance, side and world, creation step, then
 * scale and speed drawn from the kind's ranges. Get only supplies the kind's own prefab.
 */
#include "battle/units/EntityFactory.h"

#include "battle/units/Entity.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace lb {

EntityFactory::EnemyConfig* EntityFactory::GetConfig(EnemyType type) {
    switch (type) {
    case EnemyType::Small:
        return &small;
    case EnemyType::Medium:
        return &medium;
    case EnemyType::Large:
        return &large;
    }
    return nullptr;
}

Entity* EntityFactory::GetByPrefab(BattleWorld& world, std::string_view unitTemplate, EnemyType type) {
    EnemyConfig* config = GetConfig(type);
    // Checked before instancing, so an unknown kind leaves no node to clean up.
    if (!config) return nullptr;
    Node& node = CreateGameObjectInstance(unitTemplate);
    auto* entity = node.GetComponent<Entity>();
    if (!entity) {
        Log::Error("template {} has no unit", unitTemplate);
        // The instance already exists in the scene, so it must be destroyed before giving up.
        GetScene().Destroy(node);
        return nullptr;
    }
    entity->SetOriginFactory(this);
    // Must precede Create, which picks the waypoint list by side.
    entity->SetAuthoredSide(side);
    entity->BindWorld(&world);
    entity->Create();
    const float scale = config->scale.RandomValueInRange();
    const float speed = config->speed.RandomValueInRange();
    entity->Initialize(scale, speed);
    return entity;
}

Entity* EntityFactory::Get(BattleWorld& world, EnemyType type) {
    EnemyConfig* config = GetConfig(type);
    return config ? GetByPrefab(world, config->prefab, type) : nullptr;
}

} // namespace lb
