/*
 * Runs a battle from start to result. PlayGameNow sets up the field, stats and castles and starts
 * a routine that opens the enemy scenario after a delay; Update then steps the waves, castles,
 * units and war objects in that order. A fallen castle or a decided dungeon goes through
 * StopBattle, and a second routine reports to the screen two seconds later. Static calls go to the
 * live driver, while spawned objects call back through World, which is tied to its own driver.
 * Units sit both in _lists, for searching, and in a collection, for ticking.
 */
#include "battle/step/Game.h"

#include "battle/castles/Castle.h"
#include "battle/castles/CastleVisualData.h"
#include "battle/core/IBattleScreen.h"
#include "battle/core/IDungeonScreen.h"
#include "battle/step/BattleStatsRefresh.h"
#include "battle/step/Cheating.h"
#include "battle/units/Entity.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/TargetPoint.h"
#include "battle/war/ArtifactEntity.h"
#include "battle/war/CoinFall.h"
#include "battle/war/EffectEntity.h"
#include "battle/war/InstanceVisualEntity.h"
#include "battle/war/Shell.h"
#include "battle/war/WarFactory.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "save/DataManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lb {

namespace {

// The list getters return references, so they need an object that outlives the call when no driver
// is live.
const std::vector<Entity*> NoEntities;
// Handed out by GetStatCastleAndFood when no driver is live; it is shared by such calls, and no
// battle reads it.
StatCastleAndFood NoStats;

float Pow(float base, int exponent) {
    return std::pow(base, static_cast<float>(exponent));
}

Constant* ConstantOf(Scene& scene) {
    SceneReferences* refs = Game::References(scene);
    return refs ? refs->Find<Constant>() : nullptr;
}

} // namespace

// The scenario spawns through the static SpawnEnemy, so a spawn goes to the live driver and is
// dropped when no battle is running.
Game::Game(GameDef def) : _def(std::move(def)) {
    _spawnEnemy = [](EntityFactory* factory, EnemyType type) {
        SpawnEnemy(factory, type, TypeEntity::Enemy);
    };
}

// --- life

void Game::Awake() {
    // A refresher already on the node is kept. The lambda captures nothing: it acts on whichever
    // driver is live when it is called.
    if (!GetNode().GetComponent<BattleStatsRefresh>())
        GetNode().AddComponent<BattleStatsRefresh>([] { UpdateStatFoodAndCastle(); });
    // Called for the side effect: looking the castles up binds them to this world before the first
    // battle.
    CastleAt(_def.OwnCastle);
    CastleAt(_def.EnemyCastle);
}

void Game::OnEnable() {
    _instance = this;
}

void Game::OnDestroy() {
    // A driver enabled later has already taken _instance and must keep it when this one goes.
    if (_instance == this) _instance = nullptr;
    // What was handed the world may outlive the driver: none of it reaches the world after this.
    for (const TypeEntity side : {TypeEntity::Own, TypeEntity::Enemy})
        for (Entity* entity : _lists.Of(side)) {
            // The lists are emptied just below, so the old slot number would no longer mean
            // anything.
            entity->ListIndex = -1;
            entity->BindWorld(nullptr);
        }
    _lists = {};
    for (const ComponentRef<Castle>& kept : _castles)
        if (Castle* castle = kept.Get()) castle->BindWorld(nullptr);
    for (const GameBehaviorCollection* collection : {&_entitiesOwn, &_entitiesEnemy, &_nonEntity})
        for (size_t i = 0; i < collection->Count(); ++i)
            if (GameBehavior* behavior = collection->At(i)) behavior->BindWorld(nullptr);
}

void Game::Start() {
    StartRoutine(IEStart());
}

// Waits for the end of the frame, then builds the stats before the looks. Without a player record
// or tables the stats keep their defaults: no food rate or health, and multipliers of 1.
Routine Game::IEStart() {
    co_await wait::EndOfFrame{};
    const DataGame* data = Data();
    const AuthoredTables* tables = Tables();
    if (data && tables) _statCastleAndFood = StatCastleAndFood::Build(*data, *tables);
    UpdateEnvironmenVisual();
    UpdateCastleVisual();
}

// The registered object is asked for first; the scene is searched only when there is none.
SceneReferences* Game::References(Scene& scene) {
    if (SceneReferences* refs = SceneReferences::Registered(scene)) return refs;
    return FindComponentInScene<SceneReferences>(scene);
}

// Looked up afresh on each call. The result points into the DataManager and is good only as long
// as that lives.
const DataGame* Game::Data() const {
    SceneReferences* refs = References(GetScene());
    const DataManager* manager = refs ? refs->Find<DataManager>() : nullptr;
    return manager ? &manager->Data : nullptr;
}

const AuthoredTables* Game::Tables() const {
    SceneReferences* refs = References(GetScene());
    return refs ? refs->Find<ScriptTableObjectReference>() : nullptr;
}

const EvolveConfig* Game::Timeline() const {
    const DataGame* data = Data();
    const AuthoredTables* tables = Tables();
    if (!data || !tables) return nullptr;
    // A negative timeline turns into a huge index here and so fails the range check, giving
    // nullptr.
    const auto index = static_cast<size_t>(data->CurrentTimeline);
    return index < tables->TimelineEvolveConfig.size() ? &tables->TimelineEvolveConfig[index] : nullptr;
}

Castle* Game::CastleAt(NodeHandle handle) {
    // Every unit looks up a castle each step: the last one found is kept while its node lives.
    for (const ComponentRef<Castle>& kept : _castles)
        if (kept.Handle() == handle)
            if (Castle* castle = kept.Get()) return castle;
    Node* node = LiveNode(GetScene(), handle);
    Castle* castle = node ? node->GetComponent<Castle>() : nullptr;
    if (castle) {
        // Slot 0 is the own castle; slot 1 takes any other handle. Binding happens here, so a
        // castle got through this method can already reach the world.
        _castles[handle == _def.OwnCastle ? 0 : 1].Bind(castle);
        castle->BindWorld(&_world);
    }
    return castle;
}

IBattleScreen* Game::GetBattleScreen() const {
    Node* node = LiveNode(GetScene(), _def.BattleScreen);
    return node ? node->GetComponent<IBattleScreen>() : nullptr;
}

IDungeonScreen* Game::GetDungeonScreen() const {
    Node* node = LiveNode(GetScene(), _def.DungeonScreen);
    return node ? node->GetComponent<IDungeonScreen>() : nullptr;
}

// Chooses the list by _dungeonBattle, so ShowBattlefield must have set that first. With 3
// dungeons, index 7 is clamped to 2; a normal battle at an index outside its list logs an error
// and gives nullptr. A scenario without waves also gives nullptr, but without a log, and the
// routines then start no waves.
const GameScenario* Game::Scenario() const {
    const std::span<const GameScenario> list = _dungeonBattle ? _def._scenarioDungeon : _def._scenario;
    int index = _indexScenario;
    // The dungeon follows the battles unlocked, which outnumber the dungeons: the last one repeats.
    if (_dungeonBattle && !list.empty()) index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        Log::Error("no scenario at index {}", index);
        return nullptr;
    }
    const GameScenario& s = list[static_cast<size_t>(index)];
    return s.waves.empty() ? nullptr : &s;
}

// --- the battle

void Game::PlayGame(bool dungeonBattle) {
    if (_instance) _instance->PlayGameNow(dungeonBattle);
}

// Besides switching the nodes, this sets _dungeonBattle, which later decides the scenario list,
// where enemies appear and how a win is handled.
void Game::ShowBattlefield(bool dungeon) {
    Game* g = _instance;
    if (!g) return;
    Scene& scene = g->GetScene();
    g->_dungeonBattle = dungeon;
    const GameDef& d = g->_def;
    const std::pair<NodeHandle, bool> shown[] = {{d._environmentDungeonPlaceHolder, dungeon},
                                                 {d._boundBattleDungeon, dungeon},
                                                 {d._environmentPlaceHolder, !dungeon},
                                                 {d._boundBattleBasic, !dungeon}};
    for (const auto& [handle, active] : shown)
        if (Node* node = LiveNode(scene, handle)) node->SetActive(active);
    if (Castle* enemy = g->CastleAt(d.EnemyCastle)) enemy->GetNode().SetActive(!dungeon);
}

// The order matters: ShowBattlefield sets the mode that Scenario() reads in the routine, and the
// stats are refreshed before the castles are reset, so that a reset reading them finds the current
// levels. _beginGame lets castles and units step at once, while the waves wait for _beginScenario.
void Game::PlayGameNow(bool dungeonBattle) {
    ShowBattlefield(dungeonBattle);
    UpdateStatFoodAndCastle();
    _coinCollected = 0.0f;
    _scenarioSpent = false;
    if (Castle* own = CastleAt(_def.OwnCastle)) own->Reset(true);
    // In a dungeon the enemy castle gets false, its node having just been switched off.
    if (Castle* enemy = CastleAt(_def.EnemyCastle)) enemy->Reset(!dungeonBattle);
    StartRoutine(IEPlayGame());
    _beginGame = true;
    Log::Info("Enter");
}

// Holds the first wave back by SpawnTime. _scenarioSpent is cleared together with the new state,
// since a true left over would let Update announce a victory as soon as the enemy list is empty.
Routine Game::IEPlayGame() {
    const GameScenario* scenario = Scenario();
    if (!scenario) co_return;
    co_await wait::Seconds{scenario->SpawnTime};
    _activeScenario = scenario->Begin();
    _scenarioSpent = false;
    _beginScenario = true;
}

// Starts the scenario again after a normal battle's waves are beaten. _beginGame stays true
// through the cooldown, so castles and units go on stepping while _beginScenario is false.
Routine Game::ResetLoopScenario() {
    const GameScenario* scenario = Scenario();
    if (!scenario) co_return;
    co_await wait::Seconds{scenario->LoopCooldownTime};
    _activeScenario = scenario->Begin();
    _scenarioSpent = false;
    _beginScenario = true;
}

void Game::Update() {
    // From here to the end of Update, NearestTarget and StepPositions work from the lists as this
    // Refresh left them instead of refreshing on each call.
    _inStep = true;
    _lists.Refresh(GetScene());
    if (_beginGame) {
        if (_beginScenario) {
            // Once Progress has returned false it is not called again until a new state is begun.
            if (!_scenarioSpent)
                _scenarioSpent = !_activeScenario.Progress(GetTime().DeltaTime(), _spawnEnemy);
            // Victory needs both: the scenario spent and no enemy left in the list. Units still
            // alive after the last wave hold it back.
            if (_scenarioSpent && _lists.Of(TypeEntity::Enemy).empty()) {
                Log::Info("Victory!");
                // Cleared at once, or the next frame would meet the same condition and start a
                // second ResetLoopScenario.
                _beginScenario = false;
                if (_dungeonBattle)
                    DoneGameDungeon(true);
                else
                    StartRoutine(ResetLoopScenario());
            }
        }
        // DoneGameDungeon above may have ended the battle, and the own castle's update below may
        // do so too; the flag is therefore read again before each further step.
        if (_beginGame) {
            if (Castle* own = CastleAt(_def.OwnCastle)) own->GameUpdate();
            if (_beginGame)
                if (Castle* enemy = CastleAt(_def.EnemyCastle)) enemy->GameUpdate();
        }
    }
    if (_beginGame) {
        _entitiesOwn.GameUpdateAndMove();
        _entitiesEnemy.GameUpdateAndMove();
    }
    // Outside the battle check, so effects, shells and coins in flight still run their course
    // after the battle has ended.
    _nonEntity.GameUpdate();
    _nonEntity.GameFixedUpdate();
    _inStep = false;
}

// Puts the speed back to 1, also after a boost. With a live Cheating its stored value has to
// change, as its Update would overwrite the scene's scale; without one the scale is set directly.
void Game::StopBattle() {
    Cheating::PauseGame(false);
    if (!Cheating::Instance()) GetScene().GetTime().SetTimeScale(1.0f);
    _beginGame = false;
    _beginScenario = false;
}

void Game::DoneGame(TypeCastle typeCastle) {
    if (_instance) _instance->_world.DoneGame(typeCastle);
}

// The fallen side's units are cleared at once, the winner's after the wait in IEDoneGame: with
// EnemyCastle fallen, _entitiesEnemy goes now and _entitiesOwn two seconds later. StopBattle comes
// first, so that an Update already under way skips the steps it still guards with _beginGame.
void Game::World::DoneGame(TypeCastle typeCastle) {
    Game* g = &_game;
    g->StopBattle();
    if (Castle* own = g->CastleAt(g->_def.OwnCastle)) own->DoneGame();
    if (Castle* enemy = g->CastleAt(g->_def.EnemyCastle)) enemy->DoneGame();
    (typeCastle == TypeCastle::EnemyCastle ? g->_entitiesEnemy : g->_entitiesOwn).Clear();
    g->StartRoutine(g->IEDoneGame(typeCastle));
}

Routine Game::IEDoneGame(TypeCastle typeCastle) {
    co_await wait::RealSeconds{2.0f};
    (typeCastle == TypeCastle::EnemyCastle ? _entitiesOwn : _entitiesEnemy).Clear();
    // Looked up after the wait, so a screen set or removed in the meantime is taken into account.
    if (IBattleScreen* screen = GetBattleScreen())
        screen->DoneGame(typeCastle);
    else
        Log::Info("battle over without a battle screen");
}

void Game::DoneGameDungeon(bool victory) {
    if (_instance) _instance->_world.DoneGameDungeon(victory);
}

// Same course as DoneGame, but only the own castle is told, as ShowBattlefield switches the enemy
// castle off for a dungeon. Victory clears the enemies now and the own units after the wait;
// defeat does the reverse.
void Game::World::DoneGameDungeon(bool victory) {
    Game* g = &_game;
    g->StopBattle();
    if (Castle* own = g->CastleAt(g->_def.OwnCastle)) own->DoneGame();
    (victory ? g->_entitiesEnemy : g->_entitiesOwn).Clear();
    g->StartRoutine(g->IEDoneGameDungeon(victory));
}

Routine Game::IEDoneGameDungeon(bool victory) {
    co_await wait::RealSeconds{2.0f};
    (victory ? _entitiesOwn : _entitiesEnemy).Clear();
    if (IDungeonScreen* screen = GetDungeonScreen())
        screen->DoneGame(victory);
    else
        Log::Info("dungeon over without a dungeon screen");
}

// Read the next time Scenario() is called; a wave state already begun is not restarted.
void Game::SetupIndexScenario(int index) {
    if (_instance) _instance->_indexScenario = index;
}

int Game::GetCurrentIndexScenario() {
    return _instance ? _instance->_indexScenario : 0;
}
// Stays true during the cooldown between two runs of a normal battle's scenario.
bool Game::GetGameBegin() {
    return _instance && _instance->_beginGame;
}
bool Game::InDungeonBattle() {
    return _instance && _instance->_dungeonBattle;
}
// Counts waves across cycles. With 3 waves and 2 cycles total is 6; in the second cycle (cycle 1)
// at index 1, current is 1 * 3 + 1 + 1 = 5. The cap keeps current from passing total. While the
// scenario is not running, a spent one reports total and one not yet begun reports 0.
Game::WaveProgress Game::GetWaveProgress() {
    const Game* g = _instance;
    const GameScenario* scenario = g && g->_beginGame ? g->Scenario() : nullptr;
    if (!scenario) return {};
    const int waves = static_cast<int>(scenario->waves.size());
    const int total = scenario->cycles > 0 ? scenario->cycles * waves : 0;
    if (!g->_beginScenario) return {g->_scenarioSpent ? total : 0, total};
    const int current = g->_activeScenario.cycle * waves + g->_activeScenario.index + 1;
    return {total > 0 ? std::min(current, total) : current, total};
}

bool Game::GetNoFood() {
    return _instance && _instance->NoFood;
}

// --- spawning

void Game::SpawnOwn(EnemyType type, TypeEntity /*typeEntity*/) {
    Game* g = _instance;
    if (!g || !g->_beginGame || !g->_def._ownEntityFactory) return;
    const DataGame* data = g->Data();
    const EvolveConfig* timeline = g->Timeline();
    if (!data || !timeline) return;
    const AgeConfig& age = timeline->AgeConfigs[static_cast<size_t>(data->CurrentAge)];
    const UnitConfig& unit = age.Units[static_cast<size_t>(type)];
    Entity* entity = g->_def._ownEntityFactory->GetByPrefab(g->_world, unit.UnitPrefab, EnemyType::Small);
    if (!entity) return;
    Vec2 at;
    if (Castle* own = g->CastleAt(g->_def.OwnCastle))
        if (Node* spawn = LiveNode(g->GetScene(), own->GetCastleDef().InstantiateTransform))
            at = spawn->Position();
    // An offset of up to 0.2 up or down spreads units that share one spawn point.
    entity->SpawnOn(at + Vec2{0.0f, Random::Range(-0.2f, 0.2f)});

    const StatCastleAndFood& m = g->_statCastleAndFood;
    const bool firstSlotOfFirstAge =
        type == EnemyType::Small && data->CurrentTimeline == 0 && data->CurrentAge == 0;
    // Health grows threefold per age: 3^2 = 9 at age 2, so 100 Hp becomes 900 before the card
    // multiplier. The Small unit of the very first age gets 1.1 instead of 3^0 = 1. Damage takes
    // only its card multiplier.
    const float c = firstSlotOfFirstAge ? 1.1f : Pow(3.0f, data->CurrentAge);
    entity->InitStat(unit.Hp * c * m.UnitHealthMultiplier, unit.Damage * m.UnitDamageMultiplier,
                     unit.AttackDuration * age.BuffOwnEntity, unit.AttackRange, age.PlayerUnitColor,
                     TypeEntity::Own, unit.UnitType, type);
    // Both additions are needed: _lists lets searches find the unit, _entitiesOwn makes Update
    // tick it.
    g->_lists.Add(g->GetScene(), TypeEntity::Own, *entity);
    g->_entitiesOwn.Add(*entity);
    // Raised last, so listeners find the unit initialised and listed.
    if (Constant* constant = ConstantOf(g->GetScene())) constant->EventOnSpawnUnit.Raise(type);
}

void Game::SpawnEnemy(EntityFactory* factory, EnemyType type, TypeEntity /*typeEntity*/) {
    Game* g = _instance;
    if (!g || !g->_beginGame || !factory) return;
    g->SpawnEnemyNow(factory, type);
}

// Dungeon enemies appear at a random point of _randomInstantiatePositionEnemy, shifted by up to
// 0.3; others at the enemy castle's spawn node, shifted by up to 0.2. If no castle or live node is
// found, the position keeps its default.
void Game::SpawnEnemyNow(EntityFactory* factory, EnemyType type) {
    const DataGame* data = Data();
    const EvolveConfig* timeline = Timeline();
    if (!data || !timeline) return;
    Vec2 at;
    float jitter = 0.0f;
    if (_dungeonBattle) {
        at = PointOf(*this, _def._randomInstantiatePositionEnemy);
        jitter = Random::Range(-0.3f, 0.3f);
    } else {
        if (Castle* enemy = CastleAt(_def.EnemyCastle))
            if (Node* spawn = LiveNode(GetScene(), enemy->GetCastleDef().InstantiateTransform))
                at = spawn->Position();
        jitter = Random::Range(-0.2f, 0.2f);
    }
    // CurrentBattle counts from 1: battle 3 uses age entry 2.
    const AgeConfig& age = timeline->AgeConfigs[static_cast<size_t>(data->CurrentBattle - 1)];
    const UnitConfig& unit = age.Units[static_cast<size_t>(type)];
    Entity* entity = factory->GetByPrefab(_world, unit.UnitPrefab, EnemyType::Small);
    if (!entity) return;

    const int t = data->CurrentTimeline;
    // In timeline 0 both h and g are 1. In timeline 1 at age 2, h is 1.2 * 9 = 10.8 and g is 1.2.
    // Health thus follows the player's age, while damage follows the battle through k: 3^2 = 9 in
    // battle 3 for a type other than Medium.
    const float h = t == 0 ? 1.0f : Pow(1.2f, t) * Pow(3.0f, data->CurrentAge);
    const float g = t == 0 ? 1.0f : Pow(1.2f, t);
    const float k = type == EnemyType::Medium ? 1.1f : Pow(3.0f, data->CurrentBattle - 1);
    entity->SpawnOn(at + Vec2{0.0f, jitter});
    entity->InitStat(unit.Hp * h, unit.Damage * g * k, unit.AttackDuration, unit.AttackRange,
                     age.EnemyUnitColor, TypeEntity::Enemy, unit.UnitType, type);
    // The victory check in Update reads this list, so an enemy missing from it would not hold the
    // victory back.
    _lists.Add(GetScene(), TypeEntity::Enemy, *entity);
    _entitiesEnemy.Add(*entity);
}

// Gives the object the world before the caller initialises it, as it may need it there, and has
// Update tick it through _nonEntity. A null from the factory passes straight through.
template <typename T> T* Game::Track(T* behavior) {
    if (behavior) {
        behavior->BindWorld(&_world);
        _nonEntity.Add(*behavior);
    }
    return behavior;
}

Shell* Game::SpawnShell() {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->Shell()) : nullptr;
}

ArtifactEntity* Game::SpawnArtifact(int index) {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->ArtifactEntity(index)) : nullptr;
}

EffectEntity* Game::SpawnEffect(int index) {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->EffectEntity(index)) : nullptr;
}

EffectEntity* Game::SpawnEffectDie() {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->EffectEntityDie()) : nullptr;
}

CoinFall* Game::SpawnCoinFall() {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->CoinFall()) : nullptr;
}

InstanceVisualEntity* Game::SpawnDie() {
    Game* g = _instance;
    return g && g->_def._warFactory ? g->Track(g->_def._warFactory->Die()) : nullptr;
}

// --- lists

void Game::RecycleEntityOwn(Entity& entity) {
    // Ends the unit's place in searches only: the collection that ticks it is not touched here.
    if (_instance) _instance->_lists.Remove(TypeEntity::Own, entity);
}

void Game::RecycleEntityEnemy(Entity& entity) {
    if (_instance) _instance->_lists.Remove(TypeEntity::Enemy, entity);
}

const std::vector<Entity*>& Game::GetOwnEntity() {
    return _instance ? _instance->_lists.Of(TypeEntity::Own) : NoEntities;
}
const std::vector<Entity*>& Game::GetnemyEntity() {
    return _instance ? _instance->_lists.Of(TypeEntity::Enemy) : NoEntities;
}

TargetPoint* Game::NearestTarget(Vec2 position, TypeEntity side) {
    return _instance ? _instance->_world.NearestTarget(position, side) : nullptr;
}

// An empty list or a picked node that is gone gives a default Vec2; no second point is tried.
Vec2 Game::PointOf(const Game& game, const std::vector<NodeHandle>& points) {
    if (points.empty()) return {};
    const int i = Random::Range(0, static_cast<int>(points.size()));
    const Node* node = LiveNode(game.GetScene(), points[static_cast<size_t>(i)]);
    return node ? node->Position() : Vec2{};
}

Vec2 Game::GetRandomPointOwn() {
    return _instance ? PointOf(*_instance, _instance->_def._randomInitPositionOwn) : Vec2{};
}

Vec2 Game::GetRandomPointEnemy() {
    return _instance ? PointOf(*_instance, _instance->_def._randomInitPositionEnemy) : Vec2{};
}

// --- coins, castles, stats and looks

void Game::AddCoinToCollect(float amount) {
    if (_instance) _instance->_world.AddCoinToCollect(amount);
}

float Game::GetCoinCollected() {
    return _instance ? _instance->_coinCollected : 0.0f;
}

Castle* Game::GetCastle(int type) {
    if (!_instance) return nullptr;
    if (type == 1) return _instance->CastleAt(_instance->_def.OwnCastle);
    if (type == 2) return _instance->CastleAt(_instance->_def.EnemyCastle);
    return nullptr;
}

StatCastleAndFood& Game::GetStatCastleAndFood() {
    return _instance ? _instance->_statCastleAndFood : NoStats;
}

// Without both the record and the tables the old stats stay in force. UpdateStatFoodAndCastle
// needs only the record, as it works from levels and not from the authored age values.
void Game::ResetStatFoodAndCastle() {
    if (!_instance) return;
    const DataGame* data = _instance->Data();
    const AuthoredTables* tables = _instance->Tables();
    if (data && tables) _instance->_statCastleAndFood.ResetStatFoodAndCastle(*data, *tables);
}

void Game::UpdateStatFoodAndCastle() {
    if (!_instance) return;
    if (const DataGame* data = _instance->Data())
        _instance->_statCastleAndFood.UpdateStatFoodAndCastle(*data);
}

void Game::UpdateStatFoodAndCastleByCard() {
    if (!_instance) return;
    const DataGame* data = _instance->Data();
    const AuthoredTables* tables = _instance->Tables();
    if (data && tables) _instance->_statCastleAndFood.UpdateStatFoodAndCastleByCard(*data, *tables);
}

void Game::RestoreCastle() {
    if (Castle* own = GetCastle(1)) own->RestoreCastle();
    if (Castle* enemy = GetCastle(2)) enemy->RestoreCastle();
}

void Game::UpdateEnvironmenVisual() {
    Game* g = _instance;
    if (!g) return;
    Scene& scene = g->GetScene();
    Node* holder = LiveNode(scene, g->_def._environmentPlaceHolder);
    const EvolveConfig* timeline = g->Timeline();
    if (!holder || !timeline) return;
    // A copy, since destroying children may change the holder's own list. The loop runs from the
    // last child down to index 1 and leaves child 0 in place: of four children, 3, 2 and 1 go.
    const std::vector<Node*> children = holder->Children();
    for (size_t i = children.size(); i > 1; --i)
        scene.Destroy(*children[i - 1]);
    // One slot per age, index for index. Ages beyond the sixth are not built, and a map that could
    // not be made leaves its slot empty, so the others keep their places.
    std::array<NodeHandle, 6> environments{};
    for (size_t i = 0; i < timeline->AgeConfigs.size() && i < environments.size(); ++i)
        if (Node* map = scene.Instantiate(timeline->AgeConfigs[i].MapPrefab, holder))
            environments[i] = map->Handle();
    if (IBattleScreen* screen = g->GetBattleScreen())
        screen->UpdateEnvironmentData(environments);
    else
        Log::Info("environments built without a battle screen");
}

void Game::UpdateCastleVisual() {
    Game* g = _instance;
    if (!g) return;
    const DataGame* data = g->Data();
    const EvolveConfig* timeline = g->Timeline();
    if (!data || !timeline) return;
    Scene& scene = g->GetScene();
    // An index out of range or an age without a castle template leaves the castle with the look it
    // has.
    auto apply = [&](Castle* castle, int ageIndex) {
        if (!castle || ageIndex < 0 || static_cast<size_t>(ageIndex) >= timeline->AgeConfigs.size()) return;
        if (timeline->AgeConfigs[static_cast<size_t>(ageIndex)].BasePrefab.empty()) return;
        // The look is read from an instance of the age's castle template, built inactive and dropped.
        Node& holder = scene.CreateNode("CastleLook");
        holder.SetActive(false);
        // The true argument includes inactive objects in the search, which is needed because the
        // holder is switched off.
        if (Node* look =
                scene.Instantiate(timeline->AgeConfigs[static_cast<size_t>(ageIndex)].BasePrefab, &holder))
            if (const auto* visual = look->GetComponentInChildren<CastleVisualData>(true))
                castle->UpdateVisual(*visual);
        // Reached whether or not a look was found, so no holder is left in the scene.
        scene.Destroy(holder);
    };
    apply(GetCastle(1), data->CurrentAge);
    // The enemy castle follows the battle, not the player's age: battle 1 shows age entry 0.
    apply(GetCastle(2), data->CurrentBattle - 1);
}

// --- the world handed to units, castles and war objects

void Game::World::SpawnEffect(int index, Vec2 at, int direction) {
    WarFactory* war = _game._def._warFactory;
    // The test scene's hit effects come from its own factory.
    EffectEntity* fx = Cheating::UsingTestingScene() ? Cheating::SpawnEffect(index)
                       : war                         ? _game.Track(war->EffectEntity(index))
                                                     : nullptr;
    if (fx) fx->Initialize(at, direction);
}

void Game::World::SpawnEffectDie(Vec2 at) {
    WarFactory* war = _game._def._warFactory;
    if (EffectEntity* fx = war ? _game.Track(war->EffectEntityDie()) : nullptr) fx->Initialize(at, 1);
}

void Game::World::SpawnDie(Vec2 at) {
    WarFactory* war = _game._def._warFactory;
    if (InstanceVisualEntity* mark = war ? _game.Track(war->Die()) : nullptr) mark->Initialize(at);
}

// The shot's own testScene flag picks the factory here, whereas SpawnEffect asks Cheating for the
// mode. If the chosen source gives no object, the shot is dropped.
void Game::World::SpawnArtifact(const ShotDef& shot) {
    WarFactory* war = _game._def._warFactory;
    ArtifactEntity* artifact = shot.testScene ? Cheating::SpawnArtifact(shot.index)
                               : war          ? _game.Track(war->ArtifactEntity(shot.index))
                                              : nullptr;
    if (!artifact) return;
    artifact->BindWorld(this); // the test scene's too: its hit effect follows the test-scene mode
    artifact->Initialize(shot.from, shot.to, shot.damage, shot.effectHitIndex, shot.target, shot.source);
}

// landing turns the start point into the end point and is called once, only when a coin was made,
// so it must point to a function. The coin is moved under CoinFallParent before Initialize, so
// what that sets applies under its final parent.
void Game::World::SpawnCoinFall(Vec2 at, float value, Vec2 (*landing)(Vec2 at)) {
    WarFactory* war = _game._def._warFactory;
    CoinFall* coin = war ? _game.Track(war->CoinFall()) : nullptr;
    if (!coin) return;
    if (SceneReferences* refs = References())
        if (Node* parent = LiveNode(_game.GetScene(), refs->CoinFallParent))
            coin->GetNode().SetParent(parent);
    coin->Initialize(at, landing(at), value);
}

// The unit's side is not asked for, so both lists are tried.
void Game::World::Unlist(Entity& entity) {
    _game._lists.Remove(TypeEntity::Own, entity);
    _game._lists.Remove(TypeEntity::Enemy, entity);
}

// Same numbering as GetCastle, but on this world's own driver instead of the live one.
TargetPoint* Game::World::CastlePoint(int type) {
    Castle* castle = type == 1   ? _game.CastleAt(_game._def.OwnCastle)
                     : type == 2 ? _game.CastleAt(_game._def.EnemyCastle)
                                 : nullptr;
    return castle ? castle->GetTargetPoint() : nullptr;
}

bool Game::World::TestScene() const {
    return Cheating::UsingTestingScene();
}

// Castle counts with the enemy here: only Own uses the own points.
Vec2 Game::World::RandomPoint(TypeEntity side) {
    return PointOf(_game, side != TypeEntity::Own ? _game._def._randomInitPositionEnemy
                                                  : _game._def._randomInitPositionOwn);
}

SceneReferences* Game::World::References() const {
    return Game::References(_game.GetScene());
}

// Rounds down each amount, not the sum: two coins of 2.7 add 2 + 2 = 4, not 5.
void Game::World::AddCoinToCollect(float amount) {
    _game._coinCollected += std::floor(amount);
}

// Between steps the stored positions may be old, so this returns false and the caller must not
// rely on at and model.
bool Game::World::StepPositions(const Entity& entity, Vec2& at, Vec2& model) const {
    return _game._inStep && _game._lists.Positions(entity, at, model);
}

// Castles are not kept in the unit lists, so that side gives nullptr; CastlePoint serves them.
// Outside a step only the side asked for is refreshed.
TargetPoint* Game::World::NearestTarget(Vec2 position, TypeEntity side) {
    if (side == TypeEntity::Castle) return nullptr;
    if (!_game._inStep) _game._lists.Refresh(_game.GetScene(), side); // between steps anything may have moved
    Entity* nearest = _game._lists.Nearest(side, position);
    return nearest ? nearest->OwnTargetPoint() : nullptr;
}

} // namespace lb
