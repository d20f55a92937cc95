/*
 * Exercises unit rules through the battle fixture: when an attack fires, which target is picked,
 * when death is noticed, and what a kill leaves behind. Tests place units by hand, set health
 * directly and step single frames, because several rules depend on the order of steps within one
 * frame. The last test checks the draw order function without a battle.
 */
#include "BattleFixture.h"

#include "battle/units/AdjustLayerOrder.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

// Reach of the test units: range 1 x 0.25 + both bodies 0.4 x 0.25 = 0.45.

TEST(Units, AReadyAttackWaitsAtTheThresholdForTheFirstFrameInReach) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& unit = f.SpawnOwnAt({0, 0});
    Entity& foe = f.SpawnEnemyAt({0, 2});
    f.Frames(3);
    EXPECT_FLOAT_EQ(unit.LaunchProgress(), 0.999f);
    foe.SpawnOn({0.3f, 0});
    f.Frames(1);
    // An attack duration of 0.5 s adds 2 x Frame of progress per frame. 0.999 + 0.0333 passes 1,
    // and the attack takes 1 off, leaving about 0.032.
    EXPECT_NEAR(unit.LaunchProgress(), 0.999f + 2.0f * Frame - 1.0f, 1e-5f); // attacked this frame
    EXPECT_EQ(unit.CurrentTarget(), foe.OwnTargetPoint());
    EXPECT_FALSE(unit.CanMove());
}

TEST(Units, AUnitThatAttacksIsNotTestedForDeathInThatFrame) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& unit = f.SpawnOwnAt({0, 0});
    f.SpawnEnemyAt({0.3f, 0});
    unit.SetHealth(0.0f);
    f.Frames(1); // ready from Initialize and in reach: attacks
    EXPECT_EQ(Game::GetOwnEntity().size(), 1u);
    // Progress is now far below 1, so no attack gets in the way and the death test is reached.
    f.Frames(1);
    EXPECT_TRUE(Game::GetOwnEntity().empty());
}

TEST(Units, AMeleeUnitBesideTheCastleHitsItWhenTheNearestUnitIsOutOfReach) {
    BattleFixture f;
    Game::PlayGame(false);
    const float before = f.enemy->Health();
    Entity& unit = f.SpawnOwnAt({4.6f, 0});
    // This foe is 2.6 away, while the castle's point at x = 5 is only 0.4 away.
    f.SpawnEnemyAt({2.0f, 0}); // nearest, out of reach
    f.Frames(1);
    EXPECT_EQ(unit.CurrentTarget(), f.enemy->GetTargetPoint());
    unit.LaunchAttack(); // the attack clip's hit frame
    EXPECT_FLOAT_EQ(f.enemy->Health(), before - 2.0f);
}

TEST(Units, OwnUnitsInADungeonNeverTargetACastle) {
    BattleFixture f;
    Game::PlayGame(true);
    Entity& unit = f.SpawnOwnAt({4.6f, 0}); // beside the (inactive) enemy castle's point
    f.Frames(2);
    EXPECT_EQ(unit.CurrentTarget(), nullptr);
    Entity& foe = f.SpawnEnemyAt({1.0f, 0});
    f.Frames(2);
    EXPECT_EQ(unit.CurrentTarget(), foe.OwnTargetPoint());
}

TEST(Units, WithNoFoesAndTheirCastleFallenOwnUnitsKeepTheirLastTarget) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& unit = f.SpawnOwnAt({0, 0});
    f.Frames(1);
    TargetPoint* castlePoint = f.enemy->GetTargetPoint();
    ASSERT_EQ(unit.CurrentTarget(), castlePoint);
    f.enemy->DestroyCastle(); // acquisition below runs before the step that ends the battle
    // Starts out bound to the fallen castle's point, so the checks below show that acquisition
    // reports success and leaves the reference as it was.
    ComponentRef<TargetPoint> target;
    target.Bind(castlePoint);
    EXPECT_TRUE(unit.AcquireTargetEntity(target, TypeEntity::Enemy));
    EXPECT_EQ(target.Get(), castlePoint);
}

TEST(Units, AHitFromADeadSourceIsIgnored) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& shooter = f.SpawnOwnAt({0, 3});
    Entity& foe = f.SpawnEnemyAt({0, -3});
    // No frame runs after this, so the shooter is still a live object with zero health when it is
    // passed as the source.
    shooter.SetHealth(0.0f);
    Entity* targets[] = {&foe, f.enemy};
    for (Entity* target : targets) {
        const float before = target->Health();
        target->ApplyDamage(5.0f, &shooter);
        target->ApplyDamage(5.0f, nullptr); // the shooter's object is gone
        EXPECT_EQ(target->Health(), before);
    }
    EXPECT_TRUE(f.WarObjects<CoinFall>().empty()); // not even the castle's coin
}

TEST(Units, EnemyKillsPayCoinsAndRaiseTheKillEventOnlyOutsideDungeons) {
    for (const bool dungeon : {false, true}) {
        BattleFixture f;
        // Coins are looked up by kind and age: Medium reads the second list, whose entry at index
        // 1 is 50.
        f.data->Data.CurrentAge = 1;
        int kills = 0;
        f.constant->EventOnKillUnit.Add([&](UnitType) { ++kills; });
        Game::PlayGame(dungeon);
        Entity& foe = f.SpawnEnemyAt({0, 3}, EnemyType::Medium);
        foe.SetHealth(0.0f);
        f.Frames(1);
        EXPECT_TRUE(Game::GetnemyEntity().empty());
        const auto coins = f.WarObjects<CoinFall>();
        EXPECT_EQ(kills, dungeon ? 0 : 1);
        ASSERT_EQ(coins.size(), dungeon ? 0u : 1u);
        if (!dungeon) {
            EXPECT_EQ(coins[0]->Value(), 50.0f); // Medium at age 1
        }
        // The corpse mark is left in both modes; just the coin and the event depend on the mode.
        EXPECT_EQ(f.WarObjects<InstanceVisualEntity>().size(), 1u);
    }
}

TEST(Units, DrawOrderFollowsHeight) {
    // The cases fit 88 minus 188 times the height, with the product cut toward zero before it is
    // applied. At 0.004 the product is 0.752, which becomes 0, so small offsets on either side
    // keep 88.
    const std::pair<float, int> cases[] = {
        {0.0f, 88}, {1.0f, -100}, {-1.0f, 276}, {0.004f, 88}, {-0.004f, 88}};
    for (const auto& [y, order] : cases)
        EXPECT_EQ(AdjustLayerOrder::Order(y), order) << y;
}

} // namespace
} // namespace lb::test
