#pragma once
// Makes the battle objects from templates named in the content. Each accessor instantiates a fresh
// object (nothing is pooled); Reclaim destroys it. Owned by the scene assembly; must outlive its objects.

#include "battle/core/GameObjectFactory.h"

#include <string>
#include <vector>

namespace lb {

class ArtifactEntity;
class CoinFall;
class EffectEntity;
class InstanceVisualEntity;
class Shell;
class WarEntity;

/// Template names; each template's root carries the named behaviour.
struct WarFactoryDef {
    std::string shellPrefab;
    std::vector<std::string> artifactEntityPrefabs; // by projectile index (_artifactIndex)
    std::vector<std::string> effectEntityPrefabs;   // by hit-effect index (_effectHitIndex)
    std::string effectDiePrefab;
    std::string coinFallPrefab;
    std::string instanceVisualEntity; // the corpse mark
};

class WarFactory : public GameObjectFactory {
public:
    WarFactory(Scene& scene, std::string name, WarFactoryDef def)
        : GameObjectFactory(scene, std::move(name)), _def(std::move(def)) {}

    lb::Shell* Shell();
    /// An index outside the authored list is a content error: nullptr and one error line.
    lb::ArtifactEntity* ArtifactEntity(int index);
    lb::EffectEntity* EffectEntity(int index);
    lb::EffectEntity* EffectEntityDie();
    lb::CoinFall* CoinFall();
    lb::InstanceVisualEntity* Die();
    /// Instantiates `templateName` and returns its T with OriginFactory set (nullptr when it has none).
    template <typename T> T* Get(const std::string& templateName);

    const WarFactoryDef& Def() const { return _def; }

private:
    WarFactoryDef _def;
};

} // namespace lb
