#pragma once
// Shared constants of the game: interface colours by role, the game-wide events that missions listen
// to, stored-preference key names, and the short number text of every coin and gem label.

#include "config/CardTypes.h"
#include "config/SceneReferences.h"
#include "config/UnitConfig.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace lb {

/// The interface colours, in their authored order (content file colors.json).
struct ConstantColors {
    Color RedColor;
    Color WhiteColor;
    Color GreyColor;
    Color HighlightNavigationBar;
    Color HiddenNavigationBar;
    Color DoneMissionColor;
    Color NotDoneMissionColor;
    Color NotEnoughFoodColor;
    Color CommonColor;
    Color RareColor;
    Color EpicColor;
    Color LegendaryColor;
    Color FirstUnitColor;
    Color FirstUnitInnerColor;
    Color SecondUnitColor;
    Color SecondUnitInnerColor;
    Color ThirdUnitColor;
    Color ThirdUnitInnerColor;
    Color HideUnitColor;
    Color HideUnitInnerColor;
    Color NotAbleBuyEntityColor;
    Color NotAbleInnerBuyEntityColor;
    Color AbleBuyEntityColor;
    Color AbleInnerBuyEntityColor;
    Color NotAbleUpgradeCardColor;
    Color AbleUpgradeCardColor;

    /// CommonColor, RareColor, EpicColor or LegendaryColor.
    Color RarityColor(Rarity rarity) const;
};

struct ColorField {
    std::string_view name;
    Color ConstantColors::*member;
};
/// Every colour field with its name, in declaration order.
const std::vector<ColorField>& ConstantColorFields();

/// Scene component, one per scene. The scene assembly copies the authored colours in; listeners of the
/// events are added and removed by the missions at run time.
class Constant : public Component, public ConstantColors {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::Constant;
    Event<float> EventOnEarnCoin;      // coins that reached the counter
    Event<UnitType> EventOnKillUnit;   // an enemy unit died
    Event<> EventOnProduceFood;        // one unit of food produced in battle
    Event<> EventOnPerformAnUpgrade;   // a food-rate or castle-health upgrade
    Event<EnemyType> EventOnSpawnUnit; // the player sent a unit from this slot
    Event<> EventWatchAds;             // a rewarded advertisement paid

    static constexpr std::string_view Total_Revenue = "Total_Revenue";
    static constexpr std::string_view CPA_COUNT_REWARDADS = "CPA count Reward ads";
    static constexpr std::string_view CPA_COUNT_FULLADS = "CPA count full ads";
    static constexpr std::string_view LAST_TIME_GET_GEM_REWARD = "LastTimeGetGemReward";
    static constexpr std::string_view LAST_TIME_GET_FOOD_REWARD = "LastTimeGetFoodReward";

    /// Short text of an amount to show: 999, 1K, 1.5K, 1,000.0K, 1M, 2.5M, 1B; below 1,000 the shortest
    /// text of the float itself (12.5). Grouped and pointed as the language in force does (1.000,0K in
    /// German): never for a stored text.
    static std::string ConvertNumber(float amount);
    /// `value` to show with `decimals` places, grouped and pointed as the language in force does
    /// (English's "n2" gives 1,234.50, German's 1.234,50).
    static std::string FormatGrouped(float value, int decimals);
    /// A number written with a point ("0.24") as the language in force shows it ("0,24").
    static std::string ShownDecimal(std::string plain);

    /// A silenced diagnostic hook.
    template <typename T> static void Log(const T& /*message*/) {}
};

} // namespace lb
