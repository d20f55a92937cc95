#pragma once
// What a unit, a castle or a war object reaches of the battle around it: the spawning of war objects,
// its side's list, the castles, the waypoints, the record and stats, the end of a battle, and the
// positions the step took at its start. The battle driver implements it; whoever spawns or finds an
// object hands it the world (see GameBehavior::BindWorld), and the object keeps it while it lives.

#include "battle/core/TypeCastle.h"
#include "battle/core/TypeEntity.h"
#include "platform/core/Math.h"

namespace lb {

class Entity;
class IBattleScreen;
class SceneReferences;
class TargetPoint;
struct DataGame;
struct EvolveConfig;
struct StatCastleAndFood;

/// A projectile as its archer launches it.
struct ShotDef {
    int index = 0;          // projectile template in the war factory
    bool testScene = false; // from the test scene's factory (EntityDef::_useArtifactTesting)
    Vec2 from;
    Vec2 to;
    float damage = 0.0f;
    int effectHitIndex = -1;
    TargetPoint* target = nullptr;
    Entity* source = nullptr; // may die in flight
};

class BattleWorld {
public:
    virtual ~BattleWorld() = default;

    // --- spawning: each object comes from the battle's factory, is stepped by the battle and is placed
    // at once; nothing happens without a factory.
    /// A hit effect at `at`, mirrored for direction -1; from the test scene's factory in that mode.
    virtual void SpawnEffect(int index, Vec2 at, int direction) = 0;
    /// The death burst at `at`.
    virtual void SpawnEffectDie(Vec2 at) = 0;
    /// The corpse mark at `at`.
    virtual void SpawnDie(Vec2 at) = 0;
    virtual void SpawnArtifact(const ShotDef& shot) = 0;
    /// A coin drop worth `value` from `at`, under the registry's CoinFallParent; `landing` is asked
    /// where it lands only once the coin exists.
    virtual void SpawnCoinFall(Vec2 at, float value, Vec2 (*landing)(Vec2 at)) = 0;
    /// Takes the unit out of its side's list (the last one moves into its slot); nothing when it is
    /// not listed.
    virtual void Unlist(Entity& entity) = 0;

    // --- the battle
    /// The target point of castle 1 (own) or 2 (enemy) while it stands; nullptr otherwise.
    virtual TargetPoint* CastlePoint(int type) = 0;
    virtual bool InDungeonBattle() const = 0;
    /// The test scene runs: attacks play no sound.
    virtual bool TestScene() const = 0;
    /// One of the waypoints of `side` (the own ones for Own, the enemy's otherwise).
    virtual Vec2 RandomPoint(TypeEntity side) = 0;
    virtual const StatCastleAndFood& Stats() const = 0;
    /// The player record, the running timeline and the scene's registry; nullptr when absent.
    virtual const DataGame* Data() const = 0;
    virtual const EvolveConfig* Timeline() const = 0;
    virtual SceneReferences* References() const = 0;
    virtual IBattleScreen* BattleScreen() const = 0;
    /// Adds floor(amount) to the coins picked up.
    virtual void AddCoinToCollect(float amount) = 0;
    /// Ends a normal battle; `fallen` is the castle that fell.
    virtual void DoneGame(TypeCastle fallen) = 0;
    virtual void DoneGameDungeon(bool victory) = 0;

    // --- the step
    /// A listed unit's node and model positions taken at the start of the step; false outside a step
    /// or for a unit not listed.
    virtual bool StepPositions(const Entity& entity, Vec2& at, Vec2& model) const = 0;
    /// Asks the memory for what the units a step reaches after `entity` read. Changes nothing.
    virtual void ReadAhead(const Entity& entity) const = 0;
    /// The target point of the nearest unit of `side` (the earlier in its list on equal distance);
    /// nullptr for an empty list or the castle side.
    virtual TargetPoint* NearestTarget(Vec2 position, TypeEntity side) = 0;
};

} // namespace lb
