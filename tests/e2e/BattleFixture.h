#pragma once
// A whole battle as `lanekeep --battle N` builds it, run headless in-process at 60 frames a second.

#include "app/assembly/BattleScene.h"
#include "app/session/BattleWatch.h"
#include "battle/castles/Castle.h"
#include "battle/step/Game.h"
#include "battle/war/CoinFall.h"
#include "config/ScriptTableObjectReference.h"
#include "config/Singleton.h"
#include "platform/core/Random.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace lb::test {

/// The toolbar's food for a new player, as the bar will make it: the bar fills at the food rate, each
/// full bar is one food (the excess dropped), and slot 1 is sent as soon as its cost is there.
class SteadyPlayer {
public:
    void Step(float dt) {
        const StatCastleAndFood& stats = Game::GetStatCastleAndFood();
        _percent += stats.CurrentFoodRate * stats.FoodProduction * dt;
        if (_percent >= 1.0f) {
            _percent = 0.0f;
            ++_food;
        }
        const Game* game = Game::Instance();
        const DataGame* data = game->Data();
        const auto& age = game->Timeline()->AgeConfigs[static_cast<size_t>(data->CurrentAge)];
        const int cost = static_cast<int>(age.FoodProduceEntity[0]);
        if (Game::GetGameBegin() && _food >= cost) {
            _food -= cost;
            Game::SpawnOwn(EnemyType::Small, TypeEntity::Own);
            ++Sent;
        }
    }
    int Sent = 0;

private:
    float _percent = 0.0f;
    int _food = 0;
};

class BattleFixture {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    BattleFixture(int battle, bool dungeon, uint64_t seed = 11) {
        Random::Seed(seed);
        scene.AddSystem<Input>();
        Error = BuildBattleWatchScene(scene, setup, battle, dungeon, false);
        Watch = FindComponentInScene<BattleWatch>(scene);
    }

    void RunFrame() { scene.RunFrame(Frame); }
    /// Runs frames until `done` or `seconds` of real time have passed; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0, n = static_cast<int>(seconds / Frame); i < n; ++i) {
            RunFrame();
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    DataManager& Data() { return *FindComponentInScene<DataManager>(scene); }
    Castle& CastleOf(int type) { return *Game::GetCastle(type); }

    std::unique_ptr<BattleSetup> setup; // outlives the scene
    Scene scene;
    std::string Error;
    BattleWatch* Watch = nullptr;
};

} // namespace lb::test
