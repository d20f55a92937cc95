#pragma once
// The player's battle strength: the food rate and castle health bought with coins, and the fourteen
// multipliers that the owned cards give. The battle driver keeps one for the whole run.

#include "config/CardTypes.h"

namespace lb {

struct AuthoredTables;
struct DataGame;

struct StatCastleAndFood {
    float BaseFoodRate = 0.0f;
    float BaseHealth = 0.0f;
    float CurrentFoodRate = 0.0f;
    float CurrentHealth = 0.0f;
    float UnitDamageMultiplier = 1.0f;
    float UnitHealthMultiplier = 1.0f;
    float StrongholdHealth = 1.0f;
    float FoodProduction = 1.0f;
    float GoldGainedMultiplier = 1.0f;
    float CriticalChance = 1.0f;
    float CriticalDamage = 1.0f;
    float BlockChance = 1.0f;
    float ExtraGoldChance = 1.0f;
    float FoodOnDeathChance = 1.0f;
    float AdBoostMultiplier = 1.0f;
    float AttackSpeed = 1.0f;
    float MovementSpeed = 1.0f;
    float LifeSteal = 1.0f;

    /// The record of the scene's first frame: base values of the player's age, the start-up health
    /// formula, and the cards applied.
    static StatCastleAndFood Build(const DataGame& data, const AuthoredTables& tables);
    /// Food rate and castle health from the record's levels.
    void UpdateStatFoodAndCastle(const DataGame& data);
    /// Base values for the (new) age, then the same as UpdateStatFoodAndCastle; multipliers untouched.
    void ResetStatFoodAndCastle(const DataGame& data, const AuthoredTables& tables);
    /// All multipliers back to 1, then every owned card applied.
    void UpdateStatFoodAndCastleByCard(const DataGame& data, const AuthoredTables& tables);

    /// The multiplier named by `type`, or nullptr for a value that names none.
    float* Multiplier(StatType type);
};

} // namespace lb
