/*
 * Runs a single battle without the real screens, by standing in for both of them.
 * BuildBattleWatchScene loads the content, builds the battlefield and hands the watcher's node to
 * the Game as its battle and dungeon screen. From then on Start begins the battle, Update sends
 * units and shows the coins, and a DoneGame call leads through Finish to Settle, which pays and
 * saves. The result is therefore known some frames before Settled() turns true.
 */
#include "app/session/BattleWatch.h"

#include "app/assembly/BattleScene.h"
#include "battle/step/Game.h"
#include "battle/war/CoinFall.h"
#include "config/Constant.h"
#include "config/Singleton.h"
#include "platform/core/Log.h"
#include "platform/files/Assets.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"

#include <algorithm>
#include <cmath>

namespace lb {

void BattleWatch::Start() {
    StartRoutine(Begin());
}

// Battles 1, 2 and 3 give scenarios 0, 1 and 2; a higher number stays on 2 and a lower one on 0.
Routine BattleWatch::Begin() {
    // The driver builds its stats and the castle looks at the end of the first frame.
    co_await wait::NextFrame{};
    // The battle screen will pick the scenario by the battle number the same way.
    Game::SetupIndexScenario(std::clamp(_def.battle - 1, 0, 2));
    Game::PlayGame(_def.dungeon);
}

void BattleWatch::Update() {
    if (const Input* input = GetScene().GetSystem<Input>()) {
        constexpr std::pair<char, EnemyType> slots[] = {
            {'1', EnemyType::Small}, {'2', EnemyType::Medium}, {'3', EnemyType::Large}};
        for (const auto& [key, slot] : slots)
            if (input->GetKeyDown(KeyOf(key))) Game::SpawnOwn(slot, TypeEntity::Own);
    }
    if (_def.autoPlay && Game::GetGameBegin())
        for (int slot = 0; slot < 3; ++slot) {
            _autoPlayClock[slot] -= GetTime().DeltaTime();
            if (_autoPlayClock[slot] > 0.0f) continue;
            // Adding the period keeps the overshoot: a clock at -0.01 restarts at 4.99 for slot 0,
            // so the average rate does not drift with the frame length.
            _autoPlayClock[slot] += AutoPlayPeriods[slot];
            Game::SpawnOwn(static_cast<EnemyType>(slot), TypeEntity::Own);
        }
    if (Node* counter = GetScene().Get(_def.coinCounter))
        if (Node* amount = counter->Find("Amount"))
            if (auto* label = amount->GetComponent<Label>())
                label->SetText(Constant::ConvertNumber(Game::GetCoinCollected()));
}

void BattleWatch::DoneGame(TypeCastle typeCastle) {
    Finish(typeCastle == TypeCastle::EnemyCastle);
}

void BattleWatch::DoneGame(bool victory) {
    Finish(victory);
}

void BattleWatch::Finish(bool victory) {
    _result = victory ? "Victory" : "Defeat";
    Log::Info("Battle {}{} ended: {}", _def.battle, _def.dungeon ? " (dungeon)" : "", *_result);
    StartRoutine(Settle());
}

Routine BattleWatch::Settle() {
    // Coins still flying count toward this battle when they arrive.
    co_await wait::Until{[this] { return FindComponentInScene<CoinFall>(GetScene()) == nullptr; }};
    co_await wait::NextFrame{};
    if (DataManager* data = FindComponentInScene<DataManager>(GetScene())) {
        const float coins = Game::GetCoinCollected();
        data->IncreaseCoin(coins);
        data->SaveData();
        Log::Info("Paid {} coins into this run's record", coins);
    }
    // Set even when the scene has no DataManager, so whoever waits for Settled() is not left
    // waiting.
    _settled = true;
}

// Battle 2 shows index 1 and hides the other five; a number outside 1 to 6 hides all six.
void BattleWatch::UpdateEnvironmentData(const std::array<NodeHandle, 6>& environments) {
    // The scenery of the enemy's age.
    for (size_t i = 0; i < environments.size(); ++i)
        if (Node* node = GetScene().Get(environments[i]))
            node->SetActive(static_cast<int>(i) == _def.battle - 1);
}

Vec2 BattleWatch::CoinCollectPlaceHolderPosition() const {
    const Node* counter = GetScene().Get(_def.coinCounter);
    return counter ? counter->Position() : Vec2{};
}

std::string BuildBattleWatchScene(Scene& scene, std::unique_ptr<BattleSetup>& setup, int battle, bool dungeon,
                                  bool autoPlay) {
    std::string error;
    setup = BattleSetup::Load(AssetPath("data"), AssetPath("art"), error);
    if (!setup) return error;
    const Battlefield field = setup->Build(scene);
    // For this run only: the record is saved, into preferences kept in memory, when the battle has ended.
    if (Node* node = scene.Get(field.DataManager))
        node->GetComponent<DataManager>()->Data.CurrentBattle = battle;
    // Created after the battlefield because it needs the coin counter's handle; its own handle
    // then goes back into the Game's definition.
    Node& watch = scene.CreateNode("BattleWatch");
    watch.AddComponent<BattleWatch>(BattleWatchDef{battle, dungeon, field.CoinCounter, autoPlay});
    if (Node* game = scene.Get(field.Game)) {
        GameDef& def = game->GetComponent<Game>()->Def();
        def.BattleScreen = watch.Handle();
        def.DungeonScreen = watch.Handle();
    }
    return {};
}

} // namespace lb
