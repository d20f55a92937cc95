#pragma once
// The battle driver, one per scene. It owns the running battle: the two lists of living units, the
// three behaviour collections it ticks every frame, the enemy scenario's progress, the battle stats and
// the coins picked up. Its operations are class-level and act on the live driver (none: they do
// nothing and return empty values); the units, castles and war objects reach it through the world it
// hands them instead (see BattleWorld).
//
// Contents: GameDef (authored references); class-level operations (battle, spawning, lists and
// lookups, stats and looks); the per-frame step (Update): scenario, castles, unit collections, then
// the collection of everything else, which runs also between battles.

#include "battle/core/BattleWorld.h"
#include "battle/core/GameBehaviorCollection.h"
#include "battle/core/StatCastleAndFood.h"
#include "battle/core/TypeCastle.h"
#include "battle/core/TypeEntity.h"
#include "battle/step/UnitLists.h"
#include "battle/waves/GameScenario.h"
#include "config/UnitConfig.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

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
    /// The target point of the nearest unit of `side` (see BattleWorld::NearestTarget).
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
    /// The world this driver hands the units it spawns, the castles it finds and the war objects it
    /// spawns; it lives as long as the driver, which unbinds them when it goes.
    BattleWorld& GetWorld() { return _world; }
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
    class World final : public BattleWorld {
    public:
        explicit World(Game& game) : _game(game) {}

        void SpawnEffect(int index, Vec2 at, int direction) override;
        void SpawnEffectDie(Vec2 at) override;
        void SpawnDie(Vec2 at) override;
        void SpawnArtifact(const ShotDef& shot) override;
        void SpawnCoinFall(Vec2 at, float value, Vec2 (*landing)(Vec2 at)) override;
        void Unlist(Entity& entity) override;
        TargetPoint* CastlePoint(int type) override;
        bool InDungeonBattle() const override { return _game._dungeonBattle; }
        bool TestScene() const override;
        Vec2 RandomPoint(TypeEntity side) override;
        const StatCastleAndFood& Stats() const override { return _game._statCastleAndFood; }
        const DataGame* Data() const override { return _game.Data(); }
        const EvolveConfig* Timeline() const override { return _game.Timeline(); }
        SceneReferences* References() const override;
        IBattleScreen* BattleScreen() const override { return _game.GetBattleScreen(); }
        void AddCoinToCollect(float amount) override;
        void DoneGame(TypeCastle fallen) override;
        void DoneGameDungeon(bool victory) override;
        bool StepPositions(const Entity& entity, Vec2& at, Vec2& model) const override;
        void ReadAhead(const Entity& entity) const override { _game._lists.ReadAhead(entity); }
        TargetPoint* NearestTarget(Vec2 position, TypeEntity side) override;

    private:
        Game& _game;
    };

    Routine IEStart();
    Routine IEPlayGame();
    Routine ResetLoopScenario();
    Routine IEDoneGame(TypeCastle typeCastle);
    Routine IEDoneGameDungeon(bool victory);

    void PlayGameNow(bool dungeonBattle);
    void SpawnEnemyNow(EntityFactory* factory, EnemyType type);
    void StopBattle();
    const GameScenario* Scenario() const;
    /// The castle on `handle`'s node, bound to the world.
    Castle* CastleAt(NodeHandle handle);
    template <typename T> T* Track(T* behavior);
    static Vec2 PointOf(const Game& game, const std::vector<NodeHandle>& points);

    static inline Game* _instance = nullptr;

    GameDef _def;
    World _world{*this};
    ComponentRef<Castle> _castles[2]; // the castles found last (see CastleAt)
    UnitLists _lists;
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
    bool _scenarioSpent = false; // Progress reported the last cycle spent; it is not advanced again
};

} // namespace lb
