#pragma once
// The authored tables the game reads: card tables, summon levels and one timeline per entry.

#include "config/CardTables.h"
#include "config/EvolveConfig.h"
#include "config/SceneReferences.h"
#include "platform/scene/Component.h"

#include <vector>

namespace lb {

/// Every table of the content files that the game reads by position.
struct AuthoredTables {
    lb::CardCollectionConfig CardCollectionConfig;
    lb::CardUpgradeCountGoogleConfig CardUpgradeCountGoogleConfig;
    lb::CardDataGoogleConfig CardDataGoogleConfig;
    lb::CardFactorGoogleConfig CardFactorGoogleConfig;
    lb::GachaRating GachaRating;
    /// One timeline per entry, indexed by the player record's CurrentTimeline.
    std::vector<EvolveConfig> TimelineEvolveConfig;
};

/// Scene component holding the loaded tables; the scene assembly fills it once, nothing writes it later.
class ScriptTableObjectReference : public Component, public AuthoredTables {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField =
        &SceneReferences::ScriptTableObjectReference;
};

} // namespace lb
