#include "BattleFixture.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

// Reach of the test units: range 1 x 0.25 + both bodies 0.4 x 0.25 = 0.45.

TEST(StepSnapshot, AUnitMovedIntoADeadOnesSlotReadsItsOwnPositionsInThatStep) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& dead = f.SpawnEnemyAt({0, 3});
    f.SpawnEnemyAt({0, -3});
    Entity& moved = f.SpawnEnemyAt({0.3f, 0}); // the last: it takes the dead one's slot
    const Entity& own = f.SpawnOwnAt({0, 0});
    dead.SetHealth(0.0f);
    f.Frames(1);
    ASSERT_EQ(moved.ListIndex, 0);
    // Read from the dead one's slot, the own unit would be out of reach and the attack would wait.
    EXPECT_EQ(moved.CurrentTarget(), own.OwnTargetPoint());
    EXPECT_LT(moved.LaunchProgress(), 0.5f);
}

TEST(StepSnapshot, WhatTheDriverHandedItsWorldNoLongerReachesItOnceItIsGone) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& unit = f.SpawnOwnAt({0, 3});
    CoinFall* coin = Game::SpawnCoinFall();
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(unit.World(), &f.game->GetWorld());
    f.scene.Destroy(f.game->GetNode());
    f.Frames(1);
    EXPECT_EQ(unit.World(), nullptr);
    EXPECT_EQ(unit.ListIndex, -1);
    EXPECT_EQ(coin->World(), nullptr);
    EXPECT_EQ(f.enemy->World(), nullptr);
    f.scene.Destroy(unit.GetNode()); // its OnDestroy must not unlist it from the driver that went
    f.Frames(1);
    EXPECT_EQ(f.scene.Find("Unit"), nullptr);
}

} // namespace
} // namespace lb::test
