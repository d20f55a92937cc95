#pragma once
// The battlefield of the battle benchmarks (bench_battle, and the browser's battle_frame page): N units a
// side on a grid, both sides facing each other across the middle, the lane's walls off so that 1000 a
// side fit, walked toward the other side and warmed up for a second, no scenario spawning meanwhile.

#include "app/assembly/BattleScene.h"
#include "battle/castles/Castle.h"
#include "battle/step/Game.h"
#include "battle/units/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/scene/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace bench {

constexpr float Step = 0.02f;
constexpr int WarmUpFrames = 50;
constexpr int MeasuredFrames = 200;
constexpr float Spacing = 0.3f;
constexpr int Rows = 20; // y from -2.85 to 2.85

/// Grid cell `i` of one side (sign -1: own, left; +1: enemy, right), clear of the castles.
inline std::vector<lb::Vec2> Grid(int count, float sign) {
    std::vector<lb::Vec2> cells;
    for (int column = 0; static_cast<int>(cells.size()) < count; ++column)
        for (int row = 0; row < Rows && static_cast<int>(cells.size()) < count; ++row) {
            const lb::Vec2 p{sign * (0.4f + column * Spacing), (row - (Rows - 1) * 0.5f) * Spacing};
            const float ax = p.x < 0 ? -p.x : p.x;
            if (ax > 1.2f && ax < 3.4f && p.y > -0.8f && p.y < 0.8f) continue; // the castle's outline
            cells.push_back(p);
        }
    return cells;
}

struct BattleBench {
    std::unique_ptr<lb::BattleSetup> setup; // outlives the scene
    lb::Scene scene;
    lb::GameScenario quiet;

    explicit BattleBench(int perSide) {
        lb::Log::SetStderrLevel(lb::LogLevel::Warning);
        lb::Random::Seed(3);
        std::string error;
        setup = lb::BattleSetup::Load(lb::AssetPath("data"), lb::AssetPath("art"), error);
        if (!setup) {
            std::fprintf(stderr, "bench_battle: %s\n", error.c_str());
            std::exit(1);
        }
        const lb::Battlefield field = setup->Build(scene);
        // No scenario spawns during the measurement: the units are placed by hand.
        quiet = setup->Scenarios().front();
        quiet.SpawnTime = 1e9f;
        scene.Get(field.Game)->GetComponent<lb::Game>()->Def()._scenario = std::span(&quiet, 1);
        scene.Find("BoundBattleBasic")->SetActive(false);
        scene.RunFrame(Step); // the driver's first frame builds its stats
        lb::Game::PlayGame(false);
        lb::EntityFactory* enemyFactory = setup->Factory("EnemyEntityFactory");
        for (int i = 0; i < perSide; ++i) {
            lb::Game::SpawnOwn(lb::EnemyType::Small, lb::TypeEntity::Own);
            lb::Game::SpawnEnemy(enemyFactory, lb::EnemyType::Small, lb::TypeEntity::Enemy);
        }
        const auto own = Grid(perSide, -1.0f), enemy = Grid(perSide, 1.0f);
        for (int i = 0; i < perSide; ++i) {
            Place(*lb::Game::GetOwnEntity()[static_cast<size_t>(i)], own[static_cast<size_t>(i)]);
            Place(*lb::Game::GetnemyEntity()[static_cast<size_t>(i)], enemy[static_cast<size_t>(i)]);
        }
        for (int castle : {1, 2})
            lb::Game::GetCastle(castle)->SetHealth(1e12f);
        for (int i = 0; i < WarmUpFrames; ++i)
            scene.RunFrame(Step);
    }
    static void Place(lb::Entity& unit, lb::Vec2 at) {
        unit.SpawnOn(at);
        unit.SetHealth(1e12f); // every unit lives through the measurement
    }
};

} // namespace bench
