/*
 * Tests the battle driver from start to finish: the stats given to spawned units, coin totals,
 * replaying or ending a spent scenario, and the clean-up and report after a castle falls. Player
 * progress is set before PlayGame or spawning, and the effects are read through Game's static
 * functions and the screen stub. The StepSnapshot tests cover list slots that change hands within
 * a step, and links to the driver once it is destroyed.
 */
#include "BattleFixture.h"

#include "battle/step/Cheating.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

// One row of player progress with the maximum health expected for a unit from that slot.
struct OwnHealthCase {
    EnemyType slot;
    int timeline;
    int age;
    float health; // unit Hp 10
};

TEST(BattleDriver, OwnUnitHealthGetsTheFirstSlotBonusOnlyAtTheVeryStart) {
    // The tables give 10 at each age, so the growth to 30 and 90 at ages 1 and 2 comes from the
    // driver, tripling per age. The first slot gets 11 just when timeline and age are both 0; at
    // timeline 1 it is back to 10.
    const OwnHealthCase cases[] = {{EnemyType::Small, 0, 0, 11.0f}, {EnemyType::Medium, 0, 0, 10.0f},
                                   {EnemyType::Large, 0, 0, 10.0f}, {EnemyType::Small, 0, 1, 30.0f},
                                   {EnemyType::Small, 1, 0, 10.0f}, {EnemyType::Medium, 0, 2, 90.0f}};
    for (const auto& c : cases) {
        BattleFixture f;
        f.data->Data.CurrentTimeline = c.timeline;
        f.data->Data.CurrentAge = c.age;
        Game::PlayGame(false);
        const Entity& unit = f.SpawnOwnAt({0, 0}, c.slot);
        EXPECT_FLOAT_EQ(unit.MaxHealth(), c.health)
            << "slot " << int(c.slot) << " t" << c.timeline << " a" << c.age;
        EXPECT_EQ(unit.GetEnemyType(), c.slot);
    }
}

TEST(BattleDriver, EnemyDamageGrowsWithTheBattleExceptForTheMediumKind) {
    // The table damage is 2, so at battle 3 and age 2 the Small and Large kinds are scaled by 9
    // and the Medium kind by 1.1.
    const std::pair<EnemyType, float> cases[] = {
        {EnemyType::Small, 18.0f}, {EnemyType::Medium, 2.2f}, {EnemyType::Large, 18.0f}};
    for (const auto& [kind, damage] : cases) {
        BattleFixture f;
        f.data->Data.CurrentBattle = 3;
        f.data->Data.CurrentAge = 2;
        Game::PlayGame(false);
        const Entity& unit = f.SpawnEnemyAt({0, 0}, kind);
        EXPECT_FLOAT_EQ(unit.entityStats.attackDamage, damage);
        EXPECT_FLOAT_EQ(unit.MaxHealth(), 10.0f); // timeline 0: the configuration's Hp whatever the age
    }
}

TEST(BattleDriver, CastleLookupAndSpawningOutsideABattle) {
    BattleFixture f;
    // Castle numbers start at 1, with the own castle first; numbers outside 1 and 2 give null.
    EXPECT_EQ(Game::GetCastle(0), nullptr);
    EXPECT_EQ(Game::GetCastle(3), nullptr);
    EXPECT_EQ(Game::GetCastle(1), f.own);
    EXPECT_EQ(Game::GetCastle(2), f.enemy);

    int spawnEvents = 0;
    f.constant->EventOnSpawnUnit.Add([&](EnemyType) { ++spawnEvents; });
    Game::SpawnOwn(EnemyType::Small, TypeEntity::Own); // before PlayGame
    Game::PlayGame(false);
    Game::SpawnOwn(EnemyType::Small, TypeEntity::Own);
    EXPECT_EQ(spawnEvents, 1);
    Game::DoneGame(TypeCastle::OwnCastle);
    Game::SpawnOwn(EnemyType::Small, TypeEntity::Own); // after DoneGame
    Game::SpawnEnemy(&f.enemyFactory, EnemyType::Small, TypeEntity::Enemy);
    EXPECT_EQ(spawnEvents, 1);
    // The one unit that did spawn is gone too, because the side whose castle is reported fallen is
    // cleared at once.
    EXPECT_TRUE(Game::GetOwnEntity().empty());
    EXPECT_TRUE(Game::GetnemyEntity().empty());
}

TEST(BattleDriver, CoinPickupsAddTheirFlooredValue) {
    BattleFixture f;
    // Each pickup is floored by itself: 2 + 7 = 9. Flooring the sum of 10.2 would give 10.
    Game::AddCoinToCollect(2.7f);
    Game::AddCoinToCollect(7.5f);
    EXPECT_EQ(Game::GetCoinCollected(), 9.0f);
    Game::PlayGame(false);
    EXPECT_EQ(Game::GetCoinCollected(), 0.0f);
}

// Spawns one enemy at the start and is spent one cooldown, 1 s, later. The factory is left unset
// because the fixture that owns it is built from this scenario.
GameScenario OneEnemy(float loopCooldown) {
    GameScenario s;
    EntityWave w;
    w.spawnSequences[0].type = EnemyType::Small;
    w.spawnSequences[0].amount = 1;
    w.spawnSequences[0].cooldown = 1.0f;
    s.waves = {w};
    s.LoopCooldownTime = loopCooldown;
    return s;
}

TEST(BattleDriver, ASpentScenarioWaitsForTheLastEnemyThenReplaysOrEndsTheDungeon) {
    for (const bool dungeon : {false, true}) {
        GameScenario s = OneEnemy(1.0f);
        BattleFixture f(s);
        // Set before PlayGame in both lists, so the same steps work for either mode.
        f.scenarios[0].waves[0].spawnSequences[0].factory = &f.enemyFactory;
        f.dungeonScenarios[0].waves[0].spawnSequences[0].factory = &f.enemyFactory;
        LogCapture log;
        Game::PlayGame(dungeon);
        f.Frames(3);
        ASSERT_EQ(Game::GetnemyEntity().size(), 1u);
        Entity& first = *Game::GetnemyEntity()[0];
        first.SpawnOn({0, 3}); // far from everything
        f.Frames(150);         // the scenario is spent after 1 s; the enemy lives on
        EXPECT_FALSE(log.Contains("Victory!"));
        // 2.5 s have passed and the scenario is spent, yet the battle goes on because an enemy is
        // still listed.
        EXPECT_TRUE(f.game->BeginScenario());
        EXPECT_TRUE(Game::GetGameBegin());

        first.SetHealth(0.0f);
        f.Frames(2);
        EXPECT_TRUE(log.Contains("Victory!"));
        EXPECT_FALSE(f.game->BeginScenario());
        if (dungeon) {
            EXPECT_FALSE(Game::GetGameBegin());
            // 130 frames are about 2.17 s, just past the delay before the screen is told.
            f.Frames(130); // 2 s of real time
            EXPECT_EQ(f.screen->dungeonResult, std::optional<bool>(true));
        } else {
            EXPECT_TRUE(Game::GetGameBegin());
            // At most 57 frames, or 0.95 s, have passed since the kill, so the 1 s loop cooldown
            // is still running. Ten more frames take it past the end.
            f.Frames(55);
            EXPECT_TRUE(Game::GetnemyEntity().empty());
            f.Frames(10); // LoopCooldownTime has passed: the first wave again
            EXPECT_EQ(Game::GetnemyEntity().size(), 1u);
        }
    }
}

TEST(BattleDriver, TheEndClearsTheLoserAtOnceAndTheWinnerTwoRealSecondsLater) {
    BattleFixture f;
    auto& cheating = f.scene.CreateNode("Cheating").AddComponent<Cheating>();
    Game::PlayGame(false);
    f.SpawnOwnAt({0, 3});
    f.SpawnEnemyAt({0, -3});
    Cheating::BoostSpeedGame(true);
    f.Frames(2);
    f.enemy->SetHealth(0.0f); // the console's win
    f.Frames(1);
    EXPECT_FALSE(Game::GetGameBegin());
    EXPECT_EQ(cheating.GetTimeScale(), 1.0f); // the boost ended with the battle
    EXPECT_TRUE(Game::GetnemyEntity().empty());
    EXPECT_EQ(Game::GetOwnEntity().size(), 1u);
    f.Frames(110); // 1.83 s
    EXPECT_EQ(Game::GetOwnEntity().size(), 1u);
    EXPECT_FALSE(f.screen->battleResult);
    // Together with the 110 frames before, this makes 122, or about 2.03 s, so the two checks
    // bracket the delay.
    f.Frames(12);
    EXPECT_TRUE(Game::GetOwnEntity().empty());
    // The screen receives the castle that fell, not the winner.
    EXPECT_EQ(f.screen->battleResult, std::optional<TypeCastle>(TypeCastle::EnemyCastle));
}

TEST(BattleDriver, TheOwnCastleFallingInADungeonIsAVictory) {
    BattleFixture f;
    Game::PlayGame(true);
    f.SpawnEnemyAt({0, 3});
    f.own->SetHealth(0.0f);
    f.Frames(1);
    EXPECT_TRUE(Game::GetnemyEntity().empty()); // victory clears the enemies first
    f.Frames(125);
    EXPECT_EQ(f.screen->dungeonResult, std::optional<bool>(true));
}

TEST(BattleDriver, NearestTargetIsTheEarlierOneOnATie) {
    BattleFixture f;
    Game::PlayGame(false);
    // From the origin, a and b are both 1 away, so the order of spawning decides. From x = -0.5
    // the distances are 1.5 and 0.5, and b wins outright.
    Entity& a = f.SpawnEnemyAt({1, 0});
    Entity& b = f.SpawnEnemyAt({-1, 0});
    f.SpawnEnemyAt({3, 0});
    EXPECT_EQ(Game::NearestTarget({0, 0}, TypeEntity::Enemy), a.OwnTargetPoint());
    EXPECT_EQ(Game::NearestTarget({-0.5f, 0}, TypeEntity::Enemy), b.OwnTargetPoint());
    EXPECT_EQ(Game::NearestTarget({0, 0}, TypeEntity::Own), nullptr);
    EXPECT_EQ(Game::NearestTarget({0, 0}, TypeEntity::Castle), nullptr);
    a.SetHealth(0.0f);
    f.Frames(1); // a leaves; the last one moves into its slot
    ASSERT_EQ(Game::GetnemyEntity().size(), 2u);
    EXPECT_EQ(Game::GetnemyEntity()[0]->ListIndex, 0);
    // The foe at x = 3 is now in slot 0 and 2.1 away, while b is 1.9 away, so b wins on distance
    // although it comes later in the list. If a still counted, it would win at 0.1.
    EXPECT_EQ(Game::NearestTarget({0.9f, 0}, TypeEntity::Enemy), b.OwnTargetPoint());
}

// The step's snapshot of the lists, as units read it.

TEST(StepSnapshot, AUnitMovedIntoADeadOnesSlotReadsItsOwnPositionsInThatStep) {
    // The test units reach 0.45 (range 1 x 0.25 + both bodies 0.4 x 0.25).
    BattleFixture f;
    Game::PlayGame(false);
    Entity& dead = f.SpawnEnemyAt({0, 3});
    f.SpawnEnemyAt({0, -3});
    Entity& moved = f.SpawnEnemyAt({0.3f, 0}); // the last: it takes the dead one's slot
    const Entity& own = f.SpawnOwnAt({0, 0});
    // Its slot holds a position 3 away from the own unit, while the unit that moves in is 0.3
    // away, so a stale read would change the outcome.
    dead.SetHealth(0.0f);
    f.Frames(1);
    ASSERT_EQ(moved.ListIndex, 0);
    // Read from the dead one's slot, the own unit would be out of reach and the attack would wait.
    EXPECT_EQ(moved.CurrentTarget(), own.OwnTargetPoint());
    // An attack drops the progress to nearly 0, while a unit still waiting for a target in reach
    // would stand at 0.999.
    EXPECT_LT(moved.LaunchProgress(), 0.5f);
}

TEST(StepSnapshot, WhatTheDriverHandedItsWorldNoLongerReachesItOnceItIsGone) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& unit = f.SpawnOwnAt({0, 3});
    CoinFall* coin = Game::SpawnCoinFall();
    ASSERT_NE(coin, nullptr);
    // Confirms the link exists first, so the null checks below show that it was cleared rather
    // than never set.
    ASSERT_EQ(unit.World(), &f.game->GetWorld());
    // Destroys just the driver. The unit, the coin and the castle stay alive and must lose their
    // pointer to its world.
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
