// Whole battles on the game's own battlefield, content and templates.
#include "e2e/BattleFixture.h"

#include "battle/step/Cheating.h"
#include "battle/units/Entity.h"
#include "config/SceneReferences.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace lb::test {
namespace {

constexpr float BattleLimit = 900.0f; // seconds; every battle here ends well before

/// The value of every coin drop made, by node, read from the driver's collection each frame.
class DropLedger {
public:
    // Has to be called each frame to catch a coin while it is in the collection. A coin seen again
    // is ignored, because emplace keeps the first entry for a key. The key joins slot and
    // generation, so a reused slot counts as a new drop: index 3 with generation 2 gives 3 * 4096
    // + 2 = 12290. This holds while generations stay below 4096.
    void Scan() {
        const GameBehaviorCollection& all = Game::Instance()->NonEntity();
        for (size_t i = 0; i < all.Count(); ++i)
            if (auto* coin = dynamic_cast<CoinFall*>(all.At(i)))
                _drops.emplace(coin->GetNode().Handle().index * 4096ull + coin->GetNode().Handle().generation,
                               coin->Value());
    }
    // Rounds each drop down before adding, as the payment does. Drops of 2.7 and 3.9 give 2 + 3 =
    // 5, while rounding their sum of 6.6 would give 6.
    float FlooredSum() const {
        float sum = 0.0f;
        for (const auto& [_, value] : _drops)
            sum += std::floor(value);
        return sum;
    }
    size_t Count() const { return _drops.size(); }

private:
    std::map<uint64_t, float> _drops;
};

// Walks the scene tree instead of the game's collection. The same vector is passed for each root,
// so the count relies on the search adding to it.
size_t CoinsInFlight(const Scene& scene) {
    std::vector<CoinFall*> coins;
    for (const Node* root : scene.Roots())
        root->GetComponentsInChildren(coins);
    return coins.size();
}

TEST(WholeBattle, SteadyNewPlayerWinsTheFirstBattleAndEveryDropIsPaid) {
    BattleFixture f(1, false);
    ASSERT_EQ(f.Error, "");
    SteadyPlayer player;
    DropLedger drops;
    // Holds the number of coins plus one, so that 0 can mean "not sampled yet". A value of 1 means
    // that the battle ended with no coin in flight, which is why the check below asks for more
    // than 1.
    size_t inFlightAtEnd = 0;
    // RunUntil runs a frame, then the second callback, then the condition, so the ledger has also
    // scanned the frame on which the battle settles.
    const bool settled = f.RunUntil([&] { return f.Watch->Settled(); }, BattleLimit,
                                    [&] {
                                        // The player stops sending once there is a result, while
                                        // the loop goes on until the remaining coins have been
                                        // paid.
                                        if (!f.Watch->Result()) player.Step(BattleFixture::Frame);
                                        drops.Scan();
                                        if (f.Watch->Result() && inFlightAtEnd == 0)
                                            inFlightAtEnd = CoinsInFlight(f.scene) + 1;
                                    });
    ASSERT_TRUE(settled);
    EXPECT_EQ(*f.Watch->Result(), "Victory");
    EXPECT_GT(f.CastleOf(1).Health(), 0.0f);
    EXPECT_LE(f.CastleOf(2).Health(), 0.0f);
    // Every hit on the enemy castle paid its damage, so at least its health came in.
    EXPECT_GE(Game::GetCoinCollected(), 500.0f);
    EXPECT_GT(inFlightAtEnd, 1u) << "no coin was still flying when the battle ended";
    // Exact comparison works because both sides are sums of whole numbers, which floats of this
    // size hold without rounding.
    EXPECT_EQ(Game::GetCoinCollected(), drops.FlooredSum());
    EXPECT_EQ(f.Data().Data.Coin, Game::GetCoinCollected());
    // Reads the saved text back from the prefs, so the coins are proven to be stored and not just
    // held in memory.
    const ParsedDataGame stored = ParseDataGame(f.scene.GetPrefs().GetString(DataManager::StorageKey));
    ASSERT_TRUE(stored.data);
    EXPECT_EQ(stored.data->Coin, Game::GetCoinCollected());
    EXPECT_TRUE(Game::GetOwnEntity().empty());
    EXPECT_TRUE(Game::GetnemyEntity().empty());
}

TEST(WholeBattle, NobodySentLosesTheCastle) {
    BattleFixture f(1, false);
    ASSERT_EQ(f.Error, "");
    ASSERT_TRUE(f.RunUntil([&] { return f.Watch->Settled(); }, BattleLimit));
    EXPECT_EQ(*f.Watch->Result(), "Defeat");
    EXPECT_LE(f.CastleOf(1).Health(), 0.0f);
    // With no unit sent, nothing reaches the enemy castle, so it keeps its full 500 health.
    EXPECT_EQ(f.CastleOf(2).Health(), 500.0f);
    EXPECT_TRUE(Game::GetnemyEntity().empty());
}

TEST(WholeBattle, DungeonEndsInVictoryOnceItsWavesAreBeaten) {
    BattleFixture f(1, true);
    ASSERT_EQ(f.Error, "");
    // Must exist before the battle runs, since the victory line is logged on the way.
    LogCapture log;
    SteadyPlayer player;
    ASSERT_TRUE(f.RunUntil([&] { return f.Watch->Result().has_value(); }, BattleLimit,
                           [&] { player.Step(BattleFixture::Frame); }));
    EXPECT_EQ(*f.Watch->Result(), "Victory");
    // Won by spending the waves, not by the castle falling (which a dungeon also calls victory).
    EXPECT_TRUE(log.Contains("Victory!"));
    EXPECT_GT(f.CastleOf(1).Health(), 0.0f);
    // The enemy castle's node is switched off in a dungeon, so there is no castle to bring down.
    EXPECT_FALSE(f.scene.Get(f.CastleOf(2).GetNode().Handle())->ActiveSelf());
    EXPECT_EQ(Game::GetCoinCollected(), 0.0f); // dungeon kills drop nothing
}

/// A coin drop parented as the rules do, starting at `from` toward `to`.
CoinFall& DropCoin(Scene& scene, Vec2 from, Vec2 to, float value) {
    CoinFall* coin = Game::SpawnCoinFall();
    SceneReferences& refs = SceneReferences::Instance(scene);
    // The parent is set before Initialize, so the coin is already in its final place in the tree
    // when it receives its start and target.
    coin->GetNode().SetParent(scene.Get(refs.CoinFallParent));
    coin->Initialize(from, to, value);
    return *coin;
}

TEST(WholeBattle, PauseFreezesUnitsScenarioAndWorldCoinsButNotRealTime) {
    BattleFixture f(1, false);
    ASSERT_EQ(f.Error, "");
    // Sending waits until the battle has begun, which takes some frames after the scene is built.
    ASSERT_TRUE(f.RunUntil([] { return Game::GetGameBegin(); }, 1.0f));
    Game::SpawnOwn(EnemyType::Small, TypeEntity::Own);
    // A condition that is never true turns RunUntil into a plain wait, here 1 second.
    f.RunUntil([] { return false; }, 1.0f);
    ASSERT_EQ(Game::GetOwnEntity().size(), 1u);
    ASSERT_TRUE(Game::GetnemyEntity().empty()); // the first enemy comes after the scenario's 3 s

    // Two coins cover both phases: this one has a long way to fall and stays in the world, while
    // the other lands at once and starts towards the counter.
    CoinFall& falling = DropCoin(f.scene, {0.0f, 0.0f}, {2.0f, 1.0f}, 2.7f);
    CoinFall& landing = DropCoin(f.scene, {0.0f, 0.0f}, {0.05f, 0.0f}, 3.9f); // lands on its first step
    ASSERT_TRUE(f.RunUntil([&] { return !landing.Falling(); }, 0.5f));
    Cheating::PauseGame(true);
    f.RunFrame(); // the speed applies from the next frame on
    f.RunFrame();
    // Positions are taken after the pause has taken effect; taken earlier, they would include the
    // last moving frame.
    const Vec2 unitAt = Game::GetOwnEntity()[0]->GetModelPosition();
    const Vec2 coinAt = falling.CacheWorldPosition();

    f.RunUntil([] { return false; }, 5.0f);
    EXPECT_EQ(Game::GetOwnEntity()[0]->GetModelPosition(), unitAt);
    EXPECT_TRUE(Game::GetnemyEntity().empty()) << "the scenario advanced while paused";
    EXPECT_EQ(falling.CacheWorldPosition(), coinAt);
    EXPECT_TRUE(falling.Falling());
    // The landed coin pays 3.9 rounded down to 3. The coin worth 2.7 is still falling, so nothing
    // is added for it.
    EXPECT_EQ(Game::GetCoinCollected(), 3.0f) << "the landed coin's flight to the counter runs on real time";

    Cheating::PauseGame(false);
    // More than 1 of the scenario's 3 seconds had passed before the pause, so 4 more are enough
    // for the first enemy to appear.
    f.RunUntil([] { return !Game::GetnemyEntity().empty(); }, 4.0f);
    EXPECT_FALSE(Game::GetnemyEntity().empty());
    EXPECT_NE(Game::GetOwnEntity()[0]->GetModelPosition(), unitAt);
    EXPECT_NE(falling.CacheWorldPosition(), coinAt);
}

TEST(WholeBattle, EachSideWalksToAWaypointOfItsOwnColumn) {
    BattleFixture f(1, false);
    ASSERT_EQ(f.Error, "");
    ASSERT_TRUE(f.RunUntil([] { return Game::GetGameBegin(); }, 1.0f));
    const BattleContent& battle = f.setup->Battle();
    // Six units from each factory give the choice of waypoint several chances to go wrong.
    for (int i = 0; i < 6; ++i) {
        Game::SpawnOwn(EnemyType::Small, TypeEntity::Own);
        for (const FactoryContent& factory : battle.Factories)
            if (factory.Name != battle.OwnFactory)
                Game::SpawnEnemy(f.setup->Factory(factory.Name), EnemyType::Small, TypeEntity::Enemy);
    }
    // The target must share a waypoint's x almost exactly, while y may differ by up to 0.1. For a
    // waypoint at y = 1.0, targets from 0.9 to 1.1 pass, with a little room for float rounding.
    const auto onColumn = [](const Entity& unit, const std::vector<Vec2>& waypoints) {
        const Vec2 to = unit.TargetPointMoveTo();
        return std::any_of(waypoints.begin(), waypoints.end(), [&](Vec2 p) {
            return std::fabs(to.x - p.x) < 1e-5f && std::fabs(to.y - p.y) <= 0.1f + 1e-5f;
        });
    };
    for (const Entity* unit : Game::GetOwnEntity())
        EXPECT_TRUE(onColumn(*unit, battle.Layout.WaypointsOwn)) << unit->TargetPointMoveTo().x;
    // The loop below would pass without checking anything if no enemy had been spawned.
    ASSERT_FALSE(Game::GetnemyEntity().empty());
    for (const Entity* unit : Game::GetnemyEntity())
        EXPECT_TRUE(onColumn(*unit, battle.Layout.WaypointsEnemy))
            << unit->OriginFactory()->Name() << " " << unit->TargetPointMoveTo().x;
}

TEST(WholeBattle, ARangedUnitAtItsOwnGateShootsAFoeInReach) {
    // Each side gets its own battle, so units from the first pass cannot become targets in the
    // second.
    for (const TypeEntity side : {TypeEntity::Own, TypeEntity::Enemy}) {
        BattleFixture f(1, false);
        ASSERT_EQ(f.Error, "");
        ASSERT_TRUE(f.RunUntil([] { return Game::GetGameBegin(); }, 1.0f));
        EntityFactory* enemies = f.setup->Factory("EnemyEntityFactory");
        const bool own = side == TypeEntity::Own;
        // Slot 2 of the first age is the slinger.
        own ? Game::SpawnOwn(EnemyType::Medium, TypeEntity::Own)
            : Game::SpawnEnemy(enemies, EnemyType::Medium, TypeEntity::Enemy);
        // The newest unit is last in its list, so each reference is taken right after its own
        // spawn.
        Entity& archer = own ? *Game::GetOwnEntity().back() : *Game::GetnemyEntity().back();
        own ? Game::SpawnEnemy(enemies, EnemyType::Small, TypeEntity::Enemy)
            : Game::SpawnOwn(EnemyType::Small, TypeEntity::Own);
        Entity& foe = own ? *Game::GetnemyEntity().back() : *Game::GetOwnEntity().back();
        // Stops here if the slot no longer holds a ranged unit, since a melee unit would make the
        // rest meaningless.
        ASSERT_EQ(archer.UnitType, UnitType::Ranged);
        // Puts the foe 0.8 away on the x axis, to the right of an own archer and to the left of an
        // enemy one, so that it is in reach without either having to walk.
        foe.SpawnOn(archer.GetNode().Position() + Vec2{own ? 0.8f : -0.8f, 0.0f});
        f.RunUntil([] { return false; }, 1.0f);
        EXPECT_EQ(archer.CurrentTarget(), foe.OwnTargetPoint()) << (own ? "own" : "enemy");
    }
}

} // namespace
} // namespace lb::test
