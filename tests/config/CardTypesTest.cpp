/*
 * Ties the card enums to their stored numbers, names and display texts, and checks how card lookup
 * treats a bad id. Names are parsed, compared as plain integers and printed back, so renumbering
 * or renaming a listed entry fails here. The lookup test captures the log, because a refused id
 * must be reported as well as answered with null.
 */
#include "config/CardTypes.h"
#include "config/CardTables.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

TEST(CardTypes, StoredValuesKeepTheirGapsAndNames) {
    const struct {
        const char* name;
        int value;
    } stats[] = {{"UnitDamageMultiplier", 0}, {"BlockChance", 7},  {"ExtraGoldChance", 10},
                 {"AdBoostMultiplier", 12},   {"AttackSpeed", 19}, {"LifeSteal", 21}};
    for (const auto& s : stats) {
        const auto parsed = ParseStatType(s.name);
        ASSERT_TRUE(parsed) << s.name;
        EXPECT_EQ(static_cast<int>(*parsed), s.value);
        EXPECT_EQ(ToString(*parsed), s.name);
    }
    EXPECT_EQ(AllStatTypes().size(), 14u);
    // Unused numbers print as empty text; 8 and 9, for example, lie between BlockChance at 7 and
    // ExtraGoldChance at 10.
    for (int gap : {8, 9, 13, 18, 22})
        EXPECT_EQ(ToString(static_cast<StatType>(gap)), "") << gap;
    EXPECT_EQ(static_cast<int>(*ParseCardType("SpaceExplorer")), 21);
    EXPECT_EQ(ToString(CardType::Dragon), "Dragon");
    EXPECT_EQ(static_cast<int>(*ParseRarity("Legendary")), 3);
    // Parsing is case sensitive, so stored rarity names must keep their capital.
    EXPECT_FALSE(ParseRarity("legendary"));
}

TEST(CardTypes, TotalBoostAndDetailTextsDifferOnlyForUnits) {
    EXPECT_EQ(TotalBoostText(StatType::UnitDamageMultiplier), "% All Units Damage");
    EXPECT_EQ(CardDetailText(StatType::UnitDamageMultiplier), "% All Unit Damage");
    EXPECT_EQ(TotalBoostText(StatType::UnitHealthMultiplier), "% All Units Health");
    EXPECT_EQ(CardDetailText(StatType::UnitHealthMultiplier), "% All Unit Health");
    EXPECT_EQ(TotalBoostText(StatType::FoodOnDeathChance), "% Food On Death Chance");
    EXPECT_EQ(CardDetailText(StatType::ExtraGoldChance), "% Extra Gold");
    for (StatType s : AllStatTypes()) {
        // These two say "Units" in the total and "Unit" on the card, so they are compared by hand
        // above.
        if (s == StatType::UnitDamageMultiplier || s == StatType::UnitHealthMultiplier) continue;
        EXPECT_EQ(TotalBoostText(s), CardDetailText(s));
    }
}

TEST(CardTables, WrongIdIsLoggedAndGivesNothing) {
    CardCollectionConfig config;
    config.Cards.resize(2);
    // Comparing addresses proves that the lookup returns the table's own entry, not a copy.
    EXPECT_EQ(config.GetCardDataConfig(1), &config.Cards[1]);
    LogCapture log;
    EXPECT_EQ(config.GetCardDataConfig(2), nullptr);
    EXPECT_TRUE(log.Contains("Wrong ID Card"));
    EXPECT_EQ(config.GetCardDataConfig(-1), nullptr);
}

} // namespace
} // namespace lb
