/*
 * Works out food and castle health figures from the player record and the authored tables, and the
 * stat multipliers from the record's cards. Build fills the base and current figures, then runs
 * the card pass; ResetStatFoodAndCastle reloads the age's base figures and leaves the multipliers
 * alone. The card pass reaches its fields through StatFields, matching each card effect's StatType
 * to a member.
 */
#include "battle/core/StatCastleAndFood.h"

#include "config/ScriptTableObjectReference.h"
#include "save/DataGame.h"

#include <cmath>

namespace lb {
namespace {

struct StatField {
    StatType type;
    float StatCastleAndFood::*field;
};

// A multiplier needs a row here both to be reset to 1 and to be reached by cards.
constexpr StatField StatFields[] = {
    {StatType::UnitDamageMultiplier, &StatCastleAndFood::UnitDamageMultiplier},
    {StatType::UnitHealthMultiplier, &StatCastleAndFood::UnitHealthMultiplier},
    {StatType::StrongholdHealth, &StatCastleAndFood::StrongholdHealth},
    {StatType::FoodProduction, &StatCastleAndFood::FoodProduction},
    {StatType::GoldGainedMultiplier, &StatCastleAndFood::GoldGainedMultiplier},
    {StatType::CriticalChance, &StatCastleAndFood::CriticalChance},
    {StatType::CriticalDamage, &StatCastleAndFood::CriticalDamage},
    {StatType::BlockChance, &StatCastleAndFood::BlockChance},
    {StatType::ExtraGoldChance, &StatCastleAndFood::ExtraGoldChance},
    {StatType::FoodOnDeathChance, &StatCastleAndFood::FoodOnDeathChance},
    {StatType::AdBoostMultiplier, &StatCastleAndFood::AdBoostMultiplier},
    {StatType::AttackSpeed, &StatCastleAndFood::AttackSpeed},
    {StatType::MovementSpeed, &StatCastleAndFood::MovementSpeed},
    {StatType::LifeSteal, &StatCastleAndFood::LifeSteal},
};

// The record's timeline and age are used directly as indices, so both must already be in range.
const AgeConfig& PlayerAge(const DataGame& data, const AuthoredTables& tables) {
    return tables.TimelineEvolveConfig[static_cast<size_t>(data.CurrentTimeline)]
        .AgeConfigs[static_cast<size_t>(data.CurrentAge)];
}

// Linear in the food level: level 0 gives 0.18, level 5 gives 0.28.
float FoodRate(const DataGame& data) {
    return data.CurrentLevelFood * 0.02f + 0.18f;
}

} // namespace

// The pointer leads into this object, so writing through it changes the statistic; a type without
// a row gives nullptr.
float* StatCastleAndFood::Multiplier(StatType type) {
    for (const StatField& f : StatFields)
        if (f.type == type) return &(this->*f.field);
    return nullptr;
}

StatCastleAndFood StatCastleAndFood::Build(const DataGame& data, const AuthoredTables& tables) {
    StatCastleAndFood s;
    const AgeConfig& age = PlayerAge(data, tables);
    s.BaseFoodRate = age.BaseRateAddingFood;
    s.BaseHealth = age.BaseHealthCastle;
    s.CurrentFoodRate = FoodRate(data);
    // Each level multiplies by 1.2 and each age by 2^3 = 8: at level 0, age 0 gives 30 and age 1
    // gives 240.
    s.CurrentHealth = std::pow(1.2f, data.CurrentLevelHealth) * 30.0f *
                      std::pow(2.0f, static_cast<float>(3 * data.CurrentAge));
    s.UpdateStatFoodAndCastleByCard(data, tables);
    return s;
}

void StatCastleAndFood::UpdateStatFoodAndCastle(const DataGame& data) {
    CurrentFoodRate = FoodRate(data);
    CurrentHealth = data.CurrentLevelHealth + 2.0f;
}

void StatCastleAndFood::ResetStatFoodAndCastle(const DataGame& data, const AuthoredTables& tables) {
    const AgeConfig& age = PlayerAge(data, tables);
    BaseFoodRate = age.BaseRateAddingFood;
    BaseHealth = age.BaseHealthCastle;
    UpdateStatFoodAndCastle(data);
}

void StatCastleAndFood::UpdateStatFoodAndCastleByCard(const DataGame& data, const AuthoredTables& tables) {
    // Starting again from 1 keeps a repeated call from stacking the same cards twice.
    for (const StatField& f : StatFields)
        this->*f.field = 1.0f;
    // Bonuses add up: two +10 % cards on one statistic give 1.2.
    auto add = [this](StatType type, double factor) {
        // Only the part above 1 is added, so a factor of 1.1 adds 0.1; effects without a
        // multiplier are skipped.
        if (float* m = Multiplier(type)) *m += static_cast<float>(factor) - 1.0f;
    };
    for (const DataCard& card : data.DataCards) {
        // The card's ID is its position in the list, so the list's order must match the IDs.
        const CardData& rules = tables.CardDataGoogleConfig.CardDataList[static_cast<size_t>(card.ID)];
        add(rules.EffectType, MainEffectMultiplier(tables.CardCollectionConfig, tables.CardFactorGoogleConfig,
                                                   card.ID, card.Level));
        for (size_t k = 0; k < rules.AdditionalEffects.size(); ++k)
            add(rules.AdditionalEffects[k],
                AdditionalEffectMultiplier(tables.CardCollectionConfig, tables.CardFactorGoogleConfig,
                                           card.ID, static_cast<int>(k), card.Level));
    }
}

} // namespace lb
