/*
 * Checks the rules behind card summons and the card screen: which rarity a random number picks,
 * how the level advances within a batch of draws, what pieces buy, and how cards are described and
 * ordered. The tests take their tables from CardTables, change them where a case needs it, and
 * call free functions without a scene. Random is shared state, so the test that compares two
 * batches seeds it before each.
 */
#include "cards/CardUpgrade.h"
#include "cards/SummonPools.h"
#include "platform/core/Random.h"

#include "CardTablesFixture.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

using test::CardTables;
using test::Owned;

TEST(SummonRarity, SinglePrecisionThresholdsIncludeTheirBound) {
    // The shares add up to bounds of 0.6, 0.9, 0.99 and 1. A number equal to a bound belongs to
    // the band below it, so 0.6 is still Common and the next step up is Rare.
    const SummonCardLevelDetail odds(10, 60.0f, 30.0f, 9.0f, 1.0f);
    // These rates add up to 90, with bounds at 0.6, 0.8, 0.85 and 0.9. A number beyond the last
    // bound, such as 0.95, falls back to Common.
    const SummonCardLevelDetail short90(10, 60.0f, 20.0f, 5.0f, 5.0f);
    struct Case {
        const SummonCardLevelDetail& level;
        float r;
        Rarity expected;
    };
    const Case cases[] = {
        {odds, 0.0f, Rarity::Common},     {odds, 0.6f, Rarity::Common},    {odds, 0.6000001f, Rarity::Rare},
        {odds, 0.9f, Rarity::Rare},       {odds, 0.99f, Rarity::Epic},     {odds, 0.995f, Rarity::Legendary},
        {odds, 1.0f, Rarity::Legendary},  {short90, 0.85f, Rarity::Epic},  {short90, 0.9f, Rarity::Legendary},
        {short90, 0.95f, Rarity::Common}, {short90, 1.0f, Rarity::Common},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRarity(c.level, c.r), c.expected) << "r = " << c.r;
}

TEST(SummonDraws, EachDrawUsesTheLevelItIsMadeAt) {
    AuthoredTables t = CardTables();
    auto& levels = t.GachaRating.SummonCardLevelDetails;
    // Rates of 100 leave no choice of rarity, so the rarity of a draw tells which level it was
    // made at.
    levels[0] = SummonCardLevelDetail(10, 100.0f, 0.0f, 0.0f, 0.0f);
    levels[1] = SummonCardLevelDetail(20, 0.0f, 0.0f, 0.0f, 100.0f);
    const SummonPools pools = SummonPools::Build(t.CardDataGoogleConfig);

    Random::Seed(7);
    // One summon counted at level 0: the tenth draw is the first made at level 1.
    const auto draws = DrawCards(pools, t.GachaRating, 0, 1, 10);
    ASSERT_TRUE(draws.has_value());
    ASSERT_EQ(draws->size(), 10u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ((*draws)[i].rarity, Rarity::Common) << i;
        // Two cards are accepted as Common; the draw picks between them, so either id may come up.
        EXPECT_TRUE((*draws)[i].id == test::CommonDamage || (*draws)[i].id == test::CommonFood) << i;
    }
    // Level 0 needs 10 summons. The one already counted and the nine draws before this one make
    // 10, so the level has risen by now.
    EXPECT_EQ(draws->back().rarity, Rarity::Legendary);
    EXPECT_EQ(draws->back().id, test::LegendDamage);

    // The seeded source replays the same cards.
    Random::Seed(7);
    const auto again = DrawCards(pools, t.GachaRating, 0, 1, 10);
    ASSERT_TRUE(again.has_value());
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ((*again)[i].id, (*draws)[i].id) << i;
}

TEST(SummonDraws, NothingWhenARarityHasNoCardOrTheLevelIsOutsideTheTable) {
    AuthoredTables t = CardTables();
    SummonPools pools = SummonPools::Build(t.CardDataGoogleConfig);
    EXPECT_TRUE(pools.Complete());
    // A level past the end and a negative one must both give no result, rather than be moved to
    // the nearest valid level.
    EXPECT_FALSE(DrawCards(pools, t.GachaRating, 10, 0, 1).has_value());
    EXPECT_FALSE(DrawCards(pools, t.GachaRating, -1, 0, 1).has_value());
    pools.ids[static_cast<size_t>(Rarity::Epic)].clear();
    EXPECT_FALSE(pools.Complete());
    // No seed is set, so this holds on each run only if an empty pool is refused whatever rarity
    // would come up.
    EXPECT_FALSE(DrawCards(pools, t.GachaRating, 0, 0, 1).has_value());
}

TEST(CardUpgradeRule, ClimbsAsManyLevelsAsThePiecesPayForAndKeepsTheRestAtTheLast) {
    AuthoredTables t = CardTables();
    auto& counts = t.CardUpgradeCountGoogleConfig;
    struct Case {
        CardProgress before, after;
    };
    // Pieces are spent level by level until the next cost is too high. Going from 18 to 19 costs
    // 40, so 50 pieces leave 10.
    const Case cases[] = {
        {{0, 10}, {2, 4}},        // 2 then 4 paid; 8 for the next is more than is left
        {{5, 10}, {6, 0}},        // exactly one level
        {{0, 1}, {0, 1}},         // too few: nothing
        {{18, 50}, {19, 10}},     // the last level keeps the 10 left over
        {{19, 3}, {19, 3}},       // nothing above the last level
        {{0, 10000}, {19, 9796}}, // the levels cost 204 in all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpgradeCard(counts, c.before), c.after) << c.before.Level << "/" << c.before.Piece;
        // The two functions must agree: CanUpgrade is true exactly when UpgradeCard would change
        // something. At level 19 both refuse, whatever the number of pieces.
        EXPECT_EQ(CanUpgrade(counts, c.before.Level, c.before.Piece), c.after != c.before);
    }
    // The pieces kept at the last level show as such.
    EXPECT_EQ(PieceText(3, 2, 5), "2/5");
    EXPECT_EQ(PieceText(MaxCardLevel, 0, 0), "MAX");
    // Pieces left over at the last level are added in brackets; with none, the text is plain MAX.
    EXPECT_EQ(PieceText(MaxCardLevel, 9590, 0), "MAX (+9590)");
}

TEST(CardTexts, EffectLinesGiveTheNextLevelInGreenOnlyWhenAnUpgradeIsPossible) {
    const AuthoredTables t = CardTables();
    // The percentage is the multiplier less one, so 1.1 reads as +10%. The last argument adds the
    // next level's value, here +15%.
    EXPECT_EQ(EffectLines(t, test::CommonDamage, 0, true),
              "+10% <color=#52CF3D> (+15%)</color> All Unit Damage");
    EXPECT_EQ(EffectLines(t, test::CommonDamage, 0, false), "+10% All Unit Damage");
    // Blocks 2, 3 and 4: one line per effect, in order.
    EXPECT_EQ(EffectLines(t, test::EpicWalls, 1, false),
              "+17% Base Health\n+18% All Unit Damage\n+19% Food Production");
    // Each effect reads its own block, where the next level is 5 points higher: 12, 13 and 14
    // become 17, 18 and 19.
    EXPECT_EQ(EffectLines(t, test::EpicWalls, 0, true),
              "+12% <color=#52CF3D> (+17%)</color> Base Health\n"
              "+13% <color=#52CF3D> (+18%)</color> All Unit Damage\n"
              "+14% <color=#52CF3D> (+19%)</color> Food Production");
    // At the last level the next row is never read; 2.05 - 1 in single precision is below 1.05.
    EXPECT_EQ(EffectLines(t, test::CommonDamage, MaxCardLevel, false), "+104% All Unit Damage");
}

TEST(CardTexts, TotalBoostsFollowSinglePrecisionAndStatisticOrder) {
    const AuthoredTables t = CardTables();
    EXPECT_EQ(TotalBoostsText(t, {}), "");
    // 1.15 in single precision is just below 1.15.
    EXPECT_EQ(TotalBoostsText(t, {Owned(test::CommonDamage, 1)}), "14.00% All Units Damage\n");
    const std::vector<DataCard> owned = {Owned(test::EpicWalls), Owned(test::CommonDamage),
                                         Owned(test::RareHealth)};
    // Damage sums two cards: 13 from EpicWalls and 10 from CommonDamage. Lines follow the
    // statistics, not the cards: EpicWalls is first in owned, yet its Base Health comes third.
    EXPECT_EQ(TotalBoostsText(t, owned), "23.00% All Units Damage\n"
                                         "11.00% All Units Health\n"
                                         "12.00% Base Health\n"
                                         "13.00% Food Production\n"); // 1.14 is below 1.14 too
}

TEST(CardGrid, LegendaryFirstCommonLastEachInListOrder) {
    const AuthoredTables t = CardTables();
    const std::vector<DataCard> owned = {Owned(test::CommonFood), Owned(test::LegendDamage),
                                         Owned(test::RareHealth), Owned(test::CommonDamage),
                                         Owned(test::EpicWalls)};
    // The result holds positions in owned, not card ids: 1 is Legendary, 4 Epic and 2 Rare. The
    // two Common cards stay in list order, 0 before 3, so equal rarities must not be swapped.
    EXPECT_EQ(GridOrder(t.CardDataGoogleConfig, owned), (std::vector<size_t>{1, 4, 2, 0, 3}));
}

} // namespace
} // namespace lb
