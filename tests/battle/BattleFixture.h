/*
 * Builds a ready battle inside a Scene and gives tests the handles to steer it. The constructor
 * registers the templates, puts the shared components on one node, makes the castles, then wires
 * them into a Game and runs one frame. No battle is under way at that point: a test first calls
 * Game::PlayGame, then places units and advances time with Frames. Game is driven through static
 * functions, while the fixture's pointers and WarObjects are for looking at the outcome.
 */
#pragma once
// A small battlefield for the battle rules: a registry with the player record, tables and events,
// two castles at x = -5 and x = +5, the driver, and tiny templates (a unit without a body, so it
// stands where it is put; a projectile; an effect; a coin; a corpse mark). Units are moved by hand.

#include "battle/castles/Castle.h"
#include "battle/core/IBattleScreen.h"
#include "battle/core/IDungeonScreen.h"
#include "battle/step/Game.h"
#include "battle/units/Entity.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/TargetPoint.h"
#include "battle/war/ArtifactEntity.h"
#include "battle/war/CoinFall.h"
#include "battle/war/EffectEntity.h"
#include "battle/war/InstanceVisualEntity.h"
#include "battle/war/WarFactory.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"

#include <memory>
#include <optional>
#include <vector>

namespace lb::test {

// Tests turn durations into frame counts with this step, so 60 frames stand for one second and 110
// for about 1.83 s.
constexpr float Frame = 1.0f / 60.0f;

// Stands in for both result screens and keeps what was reported. The two DoneGame overloads differ
// by parameter type, so one component serves normal and dungeon battles. An empty optional means
// that no result has arrived yet, which is different from a reported defeat.
struct ScreenStub : Component, IBattleScreen, IDungeonScreen {
    std::optional<TypeCastle> battleResult;
    std::optional<bool> dungeonResult;
    Vec2 counter{100.0f, 1800.0f};
    void DoneGame(TypeCastle t) override { battleResult = t; }
    void DoneGame(bool victory) override { dungeonResult = victory; }
    void UpdateEnvironmentData(const std::array<NodeHandle, 6>&) override {}
    Vec2 CoinCollectPlaceHolderPosition() const override { return counter; }
};

// Fills three timelines of three ages with the same unit in each slot. Since the tables do not
// vary, a difference in health or damage between slots, ages or timelines must come from the
// battle rules.
inline AuthoredTables BattleTables() {
    UnitConfig unit;
    unit.Hp = 10.0f;
    unit.Damage = 2.0f;
    unit.AttackRange = 1.0f;
    unit.AttackDuration = 0.5f;
    unit.UnitPrefab = "Unit";
    AgeConfig age;
    age.Units = {unit, unit, unit};
    age.BaseHealthCastle = 100.0f;
    EvolveConfig timeline;
    timeline.AgeConfigs = {age, age, age};
    // The nine amounts all differ, so a coin's value tells which kind was killed and at which age:
    // 50 is the second kind at age 1.
    timeline.CoinPerKillUnitOne = {4, 40, 400};
    timeline.CoinPerKillUnitTwo = {5, 50, 500};
    timeline.CoinPerKillUnitThree = {6, 60, 600};
    AuthoredTables t;
    t.TimelineEvolveConfig = {timeline, timeline, timeline};
    return t;
}

class BattleFixture {
public:
    // Declared before the factories because they take a reference to it. Members are built in this
    // order and destroyed in reverse, so the scene also outlives them.
    Scene scene;
    EntityFactory ownFactory{scene, "OwnUnits"};
    EntityFactory enemyFactory{scene, "EnemyUnits"};
    // The names given here must match the keys used in RegisterTemplates.
    WarFactory war{scene, "War",
                   WarFactoryDef{.shellPrefab = "",
                                 .artifactEntityPrefabs = {"Shot"},
                                 .effectEntityPrefabs = {"Effect"},
                                 .effectDiePrefab = "Effect",
                                 .coinFallPrefab = "Coin",
                                 .instanceVisualEntity = "Corpse"}};
    // A test can edit these after construction and before PlayGame. It has to do so for a
    // sequence's factory, because the factories are members of the fixture and do not exist yet
    // when the scenario is passed in.
    std::vector<GameScenario> scenarios;
    std::vector<GameScenario> dungeonScenarios;
    ArtifactEntityDef shot; // the look of the next "Shot" instances
    // Non-owning pointers to components that live on scene nodes. The constructor sets them, and
    // each dangles once its node is destroyed, as when a test destroys the Game node.
    DataManager* data = nullptr;
    Constant* constant = nullptr;
    ScreenStub* screen = nullptr;
    Game* game = nullptr;
    Castle* own = nullptr;
    Castle* enemy = nullptr;

    /// `scenario` is played by normal and dungeon battles alike.
    explicit BattleFixture(GameScenario scenario = Idle()) {
        scenarios = {scenario};
        dungeonScenarios = {scenario};
        RegisterTemplates();
        Node& refsNode = scene.CreateNode("SceneReferences");
        auto& refs = refsNode.AddComponent<SceneReferences>();
        data = &refsNode.AddComponent<DataManager>();
        constant = &refsNode.AddComponent<Constant>();
        // The cast narrows the assignment to the table part of the component, so the rest of it
        // stays as AddComponent left it.
        static_cast<AuthoredTables&>(refsNode.AddComponent<ScriptTableObjectReference>()) = BattleTables();
        screen = &refsNode.AddComponent<ScreenStub>();
        // One node carries all these components, so the same handle serves each reference here and
        // both screens below.
        refs.DataManager = refs.Constant = refs.ScriptTableObjectReference = refsNode.Handle();
        refs.CoinFallParent = scene.CreateNode("CoinFallParent").Handle();
        data->Data = DataGame::NewPlayer();

        own = &MakeCastle(TypeCastle::OwnCastle, -5.0f);
        enemy = &MakeCastle(TypeCastle::EnemyCastle, 5.0f);
        GameDef def;
        def.OwnCastle = own->GetNode().Handle();
        def.EnemyCastle = enemy->GetNode().Handle();
        def._scenario = scenarios;
        def._scenarioDungeon = dungeonScenarios;
        def._randomInitPositionOwn = {scene.CreateNode("OwnWay").Handle()};
        def._randomInitPositionEnemy = {scene.CreateNode("EnemyWay").Handle()};
        Node& dungeonSpawn = scene.CreateNode("DungeonSpawn");
        dungeonSpawn.SetPosition({4.0f, 0.0f});
        def._randomInstantiatePositionEnemy = {dungeonSpawn.Handle()};
        def._ownEntityFactory = &ownFactory;
        def._warFactory = &war;
        def.BattleScreen = def.DungeonScreen = refsNode.Handle();
        game = &scene.CreateNode("Game").AddComponent<Game>(def);
        // Takes the new components through a first frame before the test body starts.
        scene.RunFrame(Frame);
    }

    /// A scenario that spawns nothing (its sequence has no factory) for a very long time.
    static GameScenario Idle() {
        GameScenario s;
        EntityWave w;
        // Index 0 relies on a default wave already holding one sequence. A million seconds is over
        // eleven days, so the scenario is not spent, and brings no victory, while a test runs.
        w.spawnSequences[0].cooldown = 1.0e6f;
        s.waves = {w};
        return s;
    }

    void Frames(int n, float seconds = Frame) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(seconds);
    }

    // Needs a running battle: outside one SpawnOwn adds nothing, and back() on an empty list is
    // undefined. The new unit is taken to be the last in the list. Its position is then
    // overridden, so the spawn point chosen by the driver does not matter.
    Entity& SpawnOwnAt(Vec2 at, EnemyType slot = EnemyType::Small) {
        Game::SpawnOwn(slot, TypeEntity::Own);
        Entity& e = *Game::GetOwnEntity().back();
        e.SpawnOn(at);
        return e;
    }
    // Has the same precondition as SpawnOwnAt. The factory is passed in here, whereas own units
    // come from the one handed to Game in its definition.
    Entity& SpawnEnemyAt(Vec2 at, EnemyType kind = EnemyType::Small) {
        Game::SpawnEnemy(&enemyFactory, kind, TypeEntity::Enemy);
        Entity& e = *Game::GetnemyEntity().back();
        e.SpawnOn(at);
        return e;
    }

    // Looks at the direct children of the war container and of the coin parent, skipping a holder
    // that is null. Nodes already marked for destruction are left out, since they can stay in the
    // tree for a while after Destroy.
    template <typename T> std::vector<T*> WarObjects() const {
        std::vector<T*> out;
        for (Node* holder : {war.Container(), scene.Find("CoinFallParent")})
            if (holder)
                for (Node* n : holder->Children())
                    if (T* t = n->GetComponent<T>(); t && !n->IsDestroyPending()) out.push_back(t);
        return out;
    }

private:
    void RegisterTemplates() {
        scene.Templates().Register("Unit", [](Scene& s, Node* parent) -> Node& {
            Node& root = s.CreateNode("Unit", parent);
            Node& model = s.CreateNode("Model", &root);
            // The radius is part of the reach that test positions depend on. A unit 0.3 away is
            // inside the 0.45 reach, and a smaller circle could push it out.
            root.AddComponent<CircleCollider>(0.4f);
            root.AddComponent<TargetPoint>();
            EntityDef def;
            def._model = model.Handle();
            def._effectHitIndex = 0;
            root.AddComponent<Entity>(def);
            return root;
        });
        // Captures the fixture so that `shot` is read when an instance is made, not at
        // registration. The fixture must therefore stay at one address while the scene can still
        // create shots.
        scene.Templates().Register("Shot", [this](Scene& s, Node* parent) -> Node& {
            Node& n = s.CreateNode("Shot", parent);
            n.AddComponent<ArtifactEntity>(shot);
            return n;
        });
        scene.Templates().Register("Effect", [](Scene& s, Node* parent) -> Node& {
            Node& n = s.CreateNode("Effect", parent);
            n.AddComponent<EffectEntity>();
            return n;
        });
        scene.Templates().Register("Coin", [](Scene& s, Node* parent) -> Node& {
            Node& n = s.CreateNode("Coin", parent);
            n.AddComponent<CoinFall>();
            return n;
        });
        scene.Templates().Register("Corpse", [](Scene& s, Node* parent) -> Node& {
            Node& n = s.CreateNode("Corpse", parent);
            n.AddComponent<InstanceVisualEntity>(InstanceVisualEntityDef{._disapearTime = 1.0f});
            return n;
        });
    }

    // Creates the child nodes first, because the definitions passed to Castle need their handles.
    // The scene owns the result.
    Castle& MakeCastle(TypeCastle type, float x) {
        Node& root = scene.CreateNode(type == TypeCastle::OwnCastle ? "OwnCastle" : "EnemyCastle");
        root.SetPosition({x, 0.0f});
        Node& model = scene.CreateNode("Model", &root);
        Node& visual = scene.CreateNode("Visual", &root);
        Node& point = scene.CreateNode("TargetPoint", &root);
        point.AddComponent<TargetPoint>();
        Node& spawn = scene.CreateNode("Spawn", &root);
        // Offsets the spawn point toward the middle of the field: -5 + 1 = -4 for the own castle
        // and 5 - 1 = 4 for the enemy one.
        spawn.SetLocalPosition({type == TypeCastle::OwnCastle ? 1.0f : -1.0f, 0.0f});
        EntityDef def;
        def._model = model.Handle();
        CastleDef castle;
        castle._typeCastle = type;
        castle._visualTransform = visual.Handle();
        castle.InstantiateTransform = spawn.Handle();
        return root.AddComponent<Castle>(def, castle);
    }
};

} // namespace lb::test
