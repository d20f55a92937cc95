/*
 * Checks castle health, the coins paid for hits, and what happens when a castle falls and is
 * restored. Each battle gets a fresh BattleFixture; the saved record is set first where it
 * matters, then Game starts the battle and the tests act on the castles directly.
 */
#include "BattleFixture.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

TEST(Castles, HealthFollowsTheBattleTheTimelineAndTheRecord) {
    struct Case {
        int battle, timeline;
        float enemy;
    };
    // The tables are the same for each age and timeline, so the differences come from the rules:
    // in battle 3, going from timeline 0 to 2 raises 4500 to 5400, a factor of 1.2.
    const Case cases[] = {{1, 0, 500.0f}, {3, 0, 4500.0f}, {3, 2, 5400.0f}, {2, 1, 1500.0f}};
    for (const Case& c : cases) {
        BattleFixture f;
        // Set before PlayGame, which is when the health is worked out.
        f.data->Data.CurrentBattle = c.battle;
        f.data->Data.CurrentTimeline = c.timeline;
        Game::PlayGame(false);
        EXPECT_FLOAT_EQ(f.enemy->Health(), c.enemy) << c.battle << "/" << c.timeline;
        EXPECT_FLOAT_EQ(f.own->Health(), 2.0f); // castle level 0, no cards
    }
}

TEST(Castles, AHitOnTheEnemyCastleDropsACoinWorthTheDamage) {
    BattleFixture f;
    Game::PlayGame(false);
    Entity& shooter = f.SpawnOwnAt({0, 3});
    f.own->ApplyDamage(1.0f, &shooter); // the own castle pays nothing
    EXPECT_TRUE(f.WarObjects<CoinFall>().empty());
    f.enemy->ApplyDamage(7.5f, &shooter);
    const auto coins = f.WarObjects<CoinFall>();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->Value(), 7.5f);
    EXPECT_FLOAT_EQ(f.enemy->Health(), 492.5f);
    // About 6.7 s, enough for the coin to be collected.
    f.Frames(400);
    // The coin carries 7.5, but only the whole 7 is counted.
    EXPECT_EQ(Game::GetCoinCollected(), 7.0f);
}

TEST(Castles, RestoreBeforeAnyFallUsesTheRememberedOrigin) {
    BattleFixture f;
    Node& visual = *f.scene.Get(f.own->GetCastleDef()._visualTransform);
    visual.SetLocalPosition({1.0f, 2.0f});
    Game::RestoreCastle();
    EXPECT_EQ(visual.LocalPosition(), Vec2(0.0f, 0.0f));

    // The fall, not the first restore, remembers this new place.
    visual.SetLocalPosition({1.0f, 2.0f});
    f.own->PlayAnimationDestroy();
    // 2.5 s, past the end of the fall, so y stops at 2 - 7 = -5.
    f.Frames(150); // sinks by 7 over 2 s
    EXPECT_NEAR(visual.LocalPosition().y, -5.0f, 1e-4f);
    Game::RestoreCastle();
    EXPECT_EQ(visual.LocalPosition(), Vec2(1.0f, 2.0f));
}

TEST(Castles, AFallenCastleHasNoTargetPointAndEndsTheBattleOnItsNextStep) {
    BattleFixture f;
    Game::PlayGame(false);
    EXPECT_NE(f.own->GetTargetPoint(), nullptr);
    f.own->SetHealth(0.0f); // the surrender button
    EXPECT_EQ(f.own->GetTargetPoint(), nullptr);
    EXPECT_TRUE(Game::GetGameBegin());
    // Zero health alone does not end the battle; the castle's next step does.
    f.Frames(1);
    EXPECT_FALSE(Game::GetGameBegin());
    f.Frames(125);
    // The screen hears of it about 2 s later and is given the castle that fell, not the winner.
    EXPECT_EQ(f.screen->battleResult, std::optional<TypeCastle>(TypeCastle::OwnCastle));
}

} // namespace
} // namespace lb::test
