/*
 * Checks how a player's record and the authored tables turn into food rate, castle health and
 * multipliers. Tests make a DataGame, let Build derive a StatCastleAndFood from it, change the
 * record and then make a refreshing call, a different one in each test: levels alone, cards alone,
 * or a full reset for a new age. The record and the tables are passed in again on these calls, so
 * expectations are read after them.
 */
#include "battle/core/StatCastleAndFood.h"
#include "config/ScriptTableObjectReference.h"
#include "save/DataGame.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

// Two cards: card 0 raises FoodProduction (rows 0..1 hold 1.25, 1.1); card 1 names type 9 as its main
// effect (no statistic) and has an additional UnitDamageMultiplier effect (row 2 holds 1.5).
AuthoredTables Tables() {
    AuthoredTables t;
    AgeConfig age;
    age.BaseRateAddingFood = 60.0f;
    age.BaseHealthCastle = 100.0f;
    EvolveConfig timeline;
    // Both ages hold the same values, so a test that switches age has to change one of them first
    // to see a difference.
    timeline.AgeConfigs = {age, age};
    t.TimelineEvolveConfig = {timeline};
    t.CardCollectionConfig.Cards = {CardDataConfig{}, CardDataConfig{}};
    t.CardCollectionConfig.Cards[0].IndexInUpdateConfig = 0;
    // The main effect of card 1 points at row 0, which holds 1.25. Its type 9 must keep that row
    // out of the multipliers.
    t.CardCollectionConfig.Cards[1].IndexInUpdateConfig = 0;
    t.CardCollectionConfig.Cards[1].IndexInUpdateConfigAdditional = {2};
    CardData food;
    food.EffectType = StatType::FoodProduction;
    CardData odd;
    odd.EffectType = static_cast<StatType>(9);
    odd.AdditionalEffects = {StatType::UnitDamageMultiplier};
    t.CardDataGoogleConfig.CardDataList = {food, odd};
    auto row = [](double m) {
        UpgradeFactorData r;
        r.Multiplier = m;
        return r;
    };
    t.CardFactorGoogleConfig.UpgradeFactorDataPerStatTypeAndLevel = {row(1.25), row(1.1), row(1.5)};
    return t;
}

DataCard Card(int id, int level) {
    DataCard c(id);
    c.Level = level;
    return c;
}

TEST(BattleStats, ANewPlayerHasTheStartingRateAndTwoCastleHealthAfterTheFirstRefresh) {
    const AuthoredTables tables = Tables();
    DataGame data = DataGame::NewPlayer();
    StatCastleAndFood s = StatCastleAndFood::Build(data, tables);
    EXPECT_FLOAT_EQ(s.CurrentFoodRate, 0.18f);
    EXPECT_FLOAT_EQ(s.CurrentHealth, 30.0f); // the start-up formula, replaced by every refresh
    EXPECT_EQ(s.BaseFoodRate, 60.0f);
    s.UpdateStatFoodAndCastle(data);
    EXPECT_FLOAT_EQ(s.CurrentHealth, 2.0f);
    for (StatType t : AllStatTypes())
        EXPECT_EQ(*s.Multiplier(t), 1.0f);

    data.CurrentLevelFood = 10;
    s.UpdateStatFoodAndCastle(data);
    // Ten levels lift the rate from 0.18 to 0.38, which is 0.02 a level.
    EXPECT_FLOAT_EQ(s.CurrentFoodRate, 0.38f);
}

TEST(BattleStats, CardBonusesAddUpAndTypesWithoutAStatisticAddNothing) {
    const AuthoredTables tables = Tables();
    DataGame data = DataGame::NewPlayer();
    data.DataCards = {Card(0, 0)};
    StatCastleAndFood s = StatCastleAndFood::Build(data, tables);
    EXPECT_FLOAT_EQ(s.FoodProduction, 1.25f);

    // The same card at levels 0 and 1 reads rows 0 and 1: 1 + 0.25 + 0.1 = 1.35, where a product
    // would give 1.375.
    data.DataCards = {Card(0, 0), Card(0, 1)};
    s.UpdateStatFoodAndCastleByCard(data, tables);
    EXPECT_FLOAT_EQ(s.FoodProduction, 1.35f) << "bonuses add, they do not multiply";

    data.DataCards = {Card(1, 0)};
    // FoodProduction stood at 1.35 before this, so the 1.0 expected below needs each update to
    // start again from 1.
    s.UpdateStatFoodAndCastleByCard(data, tables);
    s.UpdateStatFoodAndCastleByCard(data, tables); // twice in a row: same record
    EXPECT_FLOAT_EQ(s.FoodProduction, 1.0f);
    EXPECT_FLOAT_EQ(s.UnitDamageMultiplier, 1.5f) << "the additional effect still applies";
    EXPECT_EQ(s.Multiplier(static_cast<StatType>(9)), nullptr);
}

TEST(BattleStats, ResetTakesTheNewAgesBaseValuesAndKeepsTheMultipliers) {
    AuthoredTables tables = Tables();
    tables.TimelineEvolveConfig[0].AgeConfigs[1].BaseRateAddingFood = 75.0f;
    DataGame data = DataGame::NewPlayer();
    data.DataCards = {Card(0, 0)};
    StatCastleAndFood s = StatCastleAndFood::Build(data, tables);
    data.CurrentAge = 1;
    data.CurrentLevelHealth = 3;
    s.ResetStatFoodAndCastle(data, tables);
    EXPECT_EQ(s.BaseFoodRate, 75.0f);
    // Health is 2 at level 0 and 5 at level 3, one more for each level.
    EXPECT_FLOAT_EQ(s.CurrentHealth, 5.0f);
    EXPECT_FLOAT_EQ(s.FoodProduction, 1.25f);
}

} // namespace
} // namespace lb
