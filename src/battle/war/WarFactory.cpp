/*
 * Builds battle objects from template names. Each accessor picks a name from the definition,
 * through At where the choice is an index, and Get instantiates it, finds the wanted component and
 * records this factory as its origin, which WarEntity::Recycle later uses. A null result means
 * there is nothing to spawn, so callers must test for it.
 */
#include "battle/war/WarFactory.h"

#include "battle/war/ArtifactEntity.h"
#include "battle/war/CoinFall.h"
#include "battle/war/EffectEntity.h"
#include "battle/war/InstanceVisualEntity.h"
#include "battle/war/Shell.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace lb {

template <typename T> T* WarFactory::Get(const std::string& templateName) {
    if (templateName.empty()) return nullptr;
    Node& node = CreateGameObjectInstance(templateName);
    T* entity = node.GetComponent<T>();
    if (!entity) {
        Log::Error("template {} lacks its battle object", templateName);
        // The instance already exists at this point, so it is destroyed rather than left in the
        // scene without its behaviour.
        GetScene().Destroy(node);
        return nullptr;
    }
    entity->SetOriginFactory(this);
    return entity;
}

namespace {

const std::string* At(const std::vector<std::string>& list, int index, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
    // Negative indices return quietly; with three names, index 3 is logged.
    if (index < 0) return nullptr; // -1: the unit has none
    Log::Error("no {} template at index {}", what, index);
    return nullptr;
}

} // namespace

lb::Shell* WarFactory::Shell() {
    return Get<lb::Shell>(_def.shellPrefab);
}

lb::ArtifactEntity* WarFactory::ArtifactEntity(int index) {
    const std::string* name = At(_def.artifactEntityPrefabs, index, "projectile");
    return name ? Get<lb::ArtifactEntity>(*name) : nullptr;
}

lb::EffectEntity* WarFactory::EffectEntity(int index) {
    const std::string* name = At(_def.effectEntityPrefabs, index, "effect");
    return name ? Get<lb::EffectEntity>(*name) : nullptr;
}

lb::EffectEntity* WarFactory::EffectEntityDie() {
    return Get<lb::EffectEntity>(_def.effectDiePrefab);
}
lb::CoinFall* WarFactory::CoinFall() {
    return Get<lb::CoinFall>(_def.coinFallPrefab);
}
lb::InstanceVisualEntity* WarFactory::Die() {
    return Get<lb::InstanceVisualEntity>(_def.instanceVisualEntity);
}

// Get is defined in this file, so other files can link only against the types instantiated here; a
// new battle object needs its own line.
template lb::Shell* WarFactory::Get<lb::Shell>(const std::string&);
template lb::ArtifactEntity* WarFactory::Get<lb::ArtifactEntity>(const std::string&);
template lb::EffectEntity* WarFactory::Get<lb::EffectEntity>(const std::string&);
template lb::CoinFall* WarFactory::Get<lb::CoinFall>(const std::string&);
template lb::InstanceVisualEntity* WarFactory::Get<lb::InstanceVisualEntity>(const std::string&);

} // namespace lb
