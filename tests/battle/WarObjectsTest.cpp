/*
 * Drives projectiles, hit effects and coins through a battle and checks what they leave behind:
 * lost health, objects gone from the world and coins counted. BattleFixture supplies the scene and
 * the frame step, and Shot adds a shooter, a target and one launched projectile to it. Objects are
 * placed first, frames are run next and the outcome is read last, since flights advance inside
 * Frames.
 */
#include "BattleFixture.h"

#include "battle/core/Arc.h"
#include "battle/step/Cheating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lb::test {
namespace {

TEST(Flight, ArcPeaksAtMinusOneOverTwoKAboveTheLine) {
    // Each pair is a curvature and its peak, -1 / (2k): -2 gives 0.25 and -0.5 gives 1.
    const std::pair<float, float> cases[] = {{-2.0f, 0.25f}, {-1.2f, 1.0f / 2.4f}, {-0.5f, 1.0f}};
    for (const auto& [k, peak] : cases) {
        EXPECT_FLOAT_EQ(Arc::Y(2.0f, 0.0f, 4.0f, 1.0f, 3.0f, k), 2.0f + peak) << k; // line at the middle: 2
        EXPECT_FLOAT_EQ(Arc::Y(4.0f, 0.0f, 4.0f, 1.0f, 3.0f, k), 3.0f);
    }
    // Start and goal share x = 1, which leaves no width to take a fraction of; the goal's height,
    // 2, is expected.
    EXPECT_FLOAT_EQ(Arc::Y(1.0f, 1.0f, 1.0f, 0.0f, 2.0f, -1.2f), 2.0f); // launched above the goal
    EXPECT_EQ(Arc::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_EQ(Arc::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_EQ(Arc::MoveTowards(0.0f, -1.0f, 0.3f), -0.3f);
}

struct Shot {
    BattleFixture f;
    Entity* shooter = nullptr;
    Entity* target = nullptr;
    ArtifactEntity* artifact = nullptr;

    Shot(MoveType type, float speed, Vec2 from, Vec2 to) {
        // Filled in before the artifact is spawned and initialized, so that the flight runs with
        // these values.
        f.shot = {.MoveType = type, ._rotateTime = 1.0f, ._curvature = -2.0f, ._speed = speed};
        Game::PlayGame(false);
        shooter = &f.SpawnOwnAt({0, 4});
        target = &f.SpawnEnemyAt(to);
        artifact = Game::SpawnArtifact(0);
        artifact->Initialize(from, to, 3.0f, -1, target->OwnTargetPoint(), shooter);
    }
    bool Hit() const { return target->Health() < target->MaxHealth(); }
};

TEST(Flight, ACutProjectileHitsWhenItsTimeIsUpWhereverTheTargetWalked) {
    Shot s(MoveType::Cut, 2.0f, {0, 0}, {-2, 0});
    // Three frames make 0.375 s and the fourth reaches 0.5 s, which is 1 / speed. The distance
    // does not set the time: 2 units at 2 a second would take 1 s.
    s.f.Frames(3, 0.125f);
    EXPECT_FALSE(s.Hit());
    s.target->SpawnOn({-3, 1});
    s.f.Frames(1, 0.125f); // 0.5 s
    EXPECT_TRUE(s.Hit());
}

TEST(Flight, ALinearProjectileCloserThanOneStepLandsOnItsTarget) {
    // Half a unit is left and the step is longer, so the landing must be noticed although the step
    // would pass the goal.
    Shot s(MoveType::Linear, 60.0f, {-2.5f, 0}, {-2, 0}); // one step is 1
    s.f.Frames(1);
    EXPECT_TRUE(s.Hit());
}

TEST(Flight, ACurvedProjectileRisesOnItsArc) {
    Shot s(MoveType::Curve, 0.5f, {0, 0}, {-2, 0});
    float highest = 0.0f;
    for (int i = 0; i < 200 && !s.Hit(); ++i) {
        // Read before the frame runs, since landing may remove the artifact and leave this pointer
        // stale.
        highest = std::max(highest, s.artifact->GetNode().Position().y);
        s.f.Frames(1);
    }
    EXPECT_TRUE(s.Hit());
    // Heights are sampled once a frame, so the top can fall between two samples; hence the
    // tolerance.
    EXPECT_NEAR(highest, 0.25f, 0.01f);
}

TEST(Flight, AProjectileWhoseShooterDiedDealsNothing) {
    // At 1 / speed this shot is due after 0.01 s, well within two frames, so an unhurt target
    // cannot mean a flight still under way.
    Shot s(MoveType::Cut, 100.0f, {0, 0}, {-2, 0});
    s.shooter->SetHealth(-1.0f);
    s.f.Frames(2);
    EXPECT_FALSE(s.Hit());
    EXPECT_TRUE(s.f.WarObjects<ArtifactEntity>().empty());
}

TEST(Effects, AHitFromTheRightOfTheTargetIsMirrored) {
    const std::pair<float, float> cases[] = {{0.3f, -1.0f}, {-0.3f, 1.0f}}; // attacker x, effect x scale
    for (const auto& [x, scale] : cases) {
        BattleFixture f;
        Game::PlayGame(false);
        Entity& unit = f.SpawnOwnAt({x, 0});
        f.SpawnEnemyAt({0, 0});
        f.Frames(1); // in reach: the swing starts
        unit.LaunchAttack();
        const auto effects = f.WarObjects<EffectEntity>();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->GetNode().LocalScale().x, scale);
    }
}

TEST(Coins, TheCounterGetsTheFlooredValueAndTheEventTheWholeOne) {
    for (const float value : {3.9f, 7.5f}) {
        BattleFixture f;
        float earned = 0.0f;
        f.constant->EventOnEarnCoin.Add([&](float v) { earned += v; });
        CoinFall* coin = Game::SpawnCoinFall();
        coin->Initialize({0, 0}, {1, 1.1f}, value);
        f.Frames(400);
        // Exact equality also rules out a second event: 3.9 sent twice would give 7.8.
        EXPECT_EQ(earned, value);
        EXPECT_EQ(Game::GetCoinCollected(), std::floor(value));
        EXPECT_TRUE(f.WarObjects<CoinFall>().empty());
    }
}

TEST(Coins, PauseFreezesTheWorldArcButNotTheFlightToTheCounter) {
    BattleFixture f;
    f.scene.CreateNode("Cheating").AddComponent<Cheating>();
    CoinFall* landed = Game::SpawnCoinFall();
    landed->Initialize({0, 0}, {0.5f, 0.5f}, 4.0f);
    for (int i = 0; i < 100 && landed->Falling(); ++i)
        f.Frames(1);
    ASSERT_FALSE(landed->Falling());
    CoinFall* falling = Game::SpawnCoinFall();
    falling->Initialize({0, 0}, {3, 1.1f}, 10.0f);
    f.Frames(2);
    Cheating::PauseGame(true);
    f.Frames(2);
    // Taken two frames after the pause, so movement directly after the call is not judged.
    const Vec2 frozen = falling->CacheWorldPosition();
    f.Frames(200);
    EXPECT_EQ(falling->CacheWorldPosition(), frozen);
    EXPECT_TRUE(falling->Falling());
    EXPECT_EQ(Game::GetCoinCollected(), 4.0f); // the landed one flew on and paid
}

} // namespace
} // namespace lb::test
