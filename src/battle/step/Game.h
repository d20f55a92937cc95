#pragma once
// The battle driver, one per scene. It owns the running battle: the two lists of living units, the
// three behaviour collections it ticks every frame, the enemy scenario's progress, the battle stats and
// the coins picked up. Its operations are class-level and act on the live driver (none: they do
// nothing and return empty values).
//
// Contents: GameDef (authored references); class-level operations (battle, spawning, lists and
// lookups, stats and looks); the per-frame step (Update): scenario, castles, unit collections, then
// the collection of everything else, which runs also between battles.

#include "platform/scene/ComponentRef.h"
#include "battle/core/GameBehaviorCollection.h"
#include "battle/waves/GameScenario.h"
#include "battle/step/PointIndex.h"
#include "battle/core/StatCastleAndFood.h"
#include "battle/core/TypeCastle.h"
#include "battle/core/TypeEntity.h"
#include "config/UnitConfig.h"
#include "platform/scene/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lb {

class ArtifactEntity;
class Castle;
class SceneReferences;
class Scene;
class CoinFall;
class EffectEntity;
class Entity;
class EntityFactory;
class IBattleScreen;
class IDungeonScreen;
class InstanceVisualEntity;
class Shell;
class TargetPoint;
class WarFactory;
struct AgeConfig;
struct AuthoredTables;
struct EvolveConfig;
struct DataGame;

/// The driver's authored references. Scenario arrays and factories are owned by the scene assembly
/// and must outlive the scene; nodes are of the driver's scene.
struct GameDef {
    NodeHandle OwnCastle;   // node carrying the own Castle
    NodeHandle EnemyCastle; // node carrying the enemy Castle
    std::span<const GameScenario> _scenario;
    std::span<const GameScenario> _scenarioDungeon;
    std::vector<NodeHandle> _randomInitPositionEnemy;
    std::vector<NodeHandle> _randomInitPositionOwn;
    std::vector<NodeHandle> _randomInstantiatePositionEnemy;
    EntityFactory* _ownEntityFactory = nullptr;
    WarFactory* _warFactory = nullptr;
    NodeHandle _environmentPlaceHolder;
    NodeHandle _environmentDungeonPlaceHolder;
    NodeHandle _boundBattleBasic;
    NodeHandle _boundBattleDungeon;
    NodeHandle BattleScreen;  // node carrying an IBattleScreen (may be set later through Game)
    NodeHandle DungeonScreen; // node carrying an IDungeonScreen
};

class Game : public Component {
public:
    explicit Game(GameDef def = {});

    // --- battle
    static void PlayGame(bool dungeonBattle);
    /// The dungeon's cave without the enemy castle, or the lane with it; a battle's start calls it, and
    /// a screen coming back from a dungeon battle calls it with false.
    static void ShowBattlefield(bool dungeon);
    static void SetupIndexScenario(int index);
    static int GetCurrentIndexScenario();
    /// Ends a normal battle; `typeCastle` is the castle that fell.
    static void DoneGame(TypeCastle typeCastle);
    static void DoneGameDungeon(bool victory);
    static bool GetGameBegin();
    static bool InDungeonBattle();
    /// The driver is stepping the battle (its Update runs).
    static bool InStep() { return _instance && _instance->_inStep; }
    /// Numbers the driver's steps from 1; 0 while none runs.
    static uint64_t StepNumber() { return _instance && _instance->_inStep ? _instance->_stepNumber : 0; }
    /// A listed unit's node and model positions taken at the start of the step; false outside a
    /// step or for a unit not listed.
    static bool StepPositions(const Entity& entity, Vec2& at, Vec2& model);
    /// Asks the memory for the units of the list that a step reaches after `entity`, and for the
    /// parts they read, so that their misses overlap this unit's work. Changes nothing.
    static void ReadAhead(const Entity& entity);
    /// The running scenario's waves: the one under way (1-based; 0 before the first, `total` once
    /// every wave is out) and how many there are over all its cycles (0 for a scenario that repeats
    /// for ever).
    struct WaveProgress {
        int current = 0;
        int total = 0;
    };
    static WaveProgress GetWaveProgress();

    // --- spawning (nothing happens while no battle runs)
    static void SpawnOwn(EnemyType type, TypeEntity typeEntity);
    static void SpawnEnemy(EntityFactory* factory, EnemyType type, TypeEntity typeEntity);
    /// A fresh object of the war factory, already in the non-entity collection; the caller
    /// initialises it. nullptr without a driver or factory.
    static lb::Shell* SpawnShell();
    static lb::ArtifactEntity* SpawnArtifact(int index);
    static lb::EffectEntity* SpawnEffect(int index);
    static lb::EffectEntity* SpawnEffectDie();
    static lb::CoinFall* SpawnCoinFall();
    static lb::InstanceVisualEntity* SpawnDie();
    /// Removes the unit from its list (the last one moves into its slot).
    static void RecycleEntityOwn(Entity& entity);
    static void RecycleEntityEnemy(Entity& entity);

    // --- coins, lists and lookups
    /// Adds floor(amount).
    static void AddCoinToCollect(float amount);
    static float GetCoinCollected();
    /// 1: own castle, 2: enemy castle, anything else: nullptr.
    static Castle* GetCastle(int type);
    /// The live lists (not copies); valid until the next spawn or removal.
    static const std::vector<Entity*>& GetOwnEntity();
    static const std::vector<Entity*>& GetnemyEntity();
    static Vec2 GetRandomPointOwn();
    static Vec2 GetRandomPointEnemy();
    static bool GetNoFood();
    /// Toggles NoFood (for a control; nothing in the game calls it).
    void SetupNoFood() { NoFood = !NoFood; }
    /// The nearest unit of `side` (see TargetPoint::GetBuffered).
    static TargetPoint* NearestTarget(Vec2 position, TypeEntity side);

    // --- stats and looks
    static StatCastleAndFood& GetStatCastleAndFood();
    static void ResetStatFoodAndCastle();
    static void UpdateStatFoodAndCastle();
    static void UpdateStatFoodAndCastleByCard();
    static void RestoreCastle();
    static void UpdateEnvironmenVisual();
    static void UpdateCastleVisual();

    /// The live driver, or nullptr.
    static Game* Instance() { return _instance; }
    /// The player record and the tables through the scene registry (nullptr when absent).
    const DataGame* Data() const;
    const AuthoredTables* Tables() const;
    /// Element CurrentTimeline of the timelines (nullptr when the record or tables are absent).
    const EvolveConfig* Timeline() const;
    /// The scene's registry without creating one; nullptr when the scene has none.
    static SceneReferences* References(Scene& scene);
    GameDef& Def() { return _def; }
    const GameBehaviorCollection& EntitiesOwn() const { return _entitiesOwn; }
    const GameBehaviorCollection& EntitiesEnemy() const { return _entitiesEnemy; }
    const GameBehaviorCollection& NonEntity() const { return _nonEntity; }
    bool BeginScenario() const { return _beginScenario; }
    /// The screens named in the GameDef; nullptr (the calls then only log) while none is set.
    IBattleScreen* GetBattleScreen() const;
    IDungeonScreen* GetDungeonScreen() const;

    bool NoFood = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    Routine IEStart();
    Routine IEPlayGame();
    Routine ResetLoopScenario();
    Routine IEDoneGame(TypeCastle typeCastle);
    Routine IEDoneGameDungeon(bool victory);

    void PlayGameNow(bool dungeonBattle);
    void SpawnEnemyNow(EntityFactory* factory, EnemyType type);
    void StopBattle();
    struct StepNodes;
    void AddToList(std::vector<Entity*>& list, StepNodes& nodes, Entity& entity);
    void RemoveFromList(std::vector<Entity*>& list, StepNodes& nodes, Entity& entity);
    void RefreshPositions();
    void Refresh(StepNodes& nodes);
    /// The list and step nodes the unit is listed in at ListIndex; nullptr when it is not.
    const StepNodes* ListedIn(const Entity& entity) const;
    const GameScenario* Scenario() const;
    Castle* CastleAt(NodeHandle handle) const;
    template <typename T> T* Track(T* behavior);
    static Vec2 PointOf(const Game& game, const std::vector<NodeHandle>& points);

    static inline Game* _instance = nullptr;

    GameDef _def;
    mutable ComponentRef<Castle> _castles[2]; // the castles found last (see CastleAt)
    std::vector<Entity*> OwnEntities;
    std::vector<Entity*> EnemyEntities;
    // What a step reads of the listed units' nodes, slot by slot beside the lists: the snapshot at a
    // step's start then visits the nodes and no unit, and a unit reads its positions from here.
    struct StepNodes {
        std::vector<Node*> roots;
        std::vector<NodeHandle> models;
        std::vector<const Node*> modelHints; // where each model was when listed; only read ahead
        std::vector<Vec2> at;  // each root's position
        PointIndex positions;  // each model's position, for the nearest-target search
    };
    StepNodes _ownNodes;
    StepNodes _enemyNodes;
    std::vector<Vec2> _positionScratch;
    StatCastleAndFood _statCastleAndFood;
    GameBehaviorCollection _entitiesOwn;
    GameBehaviorCollection _entitiesEnemy;
    GameBehaviorCollection _nonEntity;
    GameScenario::State _activeScenario;
    SpawnEnemyFn _spawnEnemy;
    bool _dungeonBattle = false;
    bool _beginGame = false;
    bool _beginScenario = false;
    float _coinCollected = 0.0f;
    int _indexScenario = 0;
    bool _inStep = false;        // positions are fresh while the step runs
    uint64_t _stepNumber = 0;
    bool _scenarioSpent = false; // Progress reported the last cycle spent; it is not advanced again
};

} // namespace lb
