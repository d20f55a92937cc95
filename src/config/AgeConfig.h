#pragma once
// One age of a timeline: its units, colours, castle, scenery and food and castle base values.

#include "config/UnitConfig.h"
#include "platform/core/Math.h"

#include <array>
#include <string>

namespace lb {

/// Authored, read-only at run time.
struct AgeConfig {
    /// The asset's own name (shown on the evolution tab); `Name` is the name in the timeline strip.
    std::string AssetName;
    std::string Name;
    std::string TimeText;
    std::string Description;
    std::string Icon; // sprite name
    /// Slots one to three (EnemyType Small, Medium, Large).
    std::array<UnitConfig, 3> Units;
    Color PlayerUnitColor = Color::White();
    Color EnemyUnitColor = Color::White();
    Color EnemyWeaponColor = Color::White();
    std::string MapPrefab;  // template name of the battlefield scenery
    std::string BasePrefab; // template name of the castle look
    float BuffOwnEntity = 1.0f;
    float BaseRateAddingFood = 0.0f;
    float BaseHealthCastle = 0.0f;
    float BaseCoinRateAddingFood = 0.0f;
    float BaseCoinHealthCastle = 0.0f;
    /// Food cost of sending a unit from slot one, two, three.
    std::array<float, 3> FoodProduceEntity{};
    std::string SoundBackground; // audio clip name
};

} // namespace lb
