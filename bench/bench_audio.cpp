// The levels of the mix in a crowded battle: BM_CrowdedBattleMix/L plays a minute of the game's
// battlefield with the battle music looping at full volume and both sides sending a unit of each kind
// every second (about sixty units fighting at the height), every sound mixed as the frames pass, the
// limiter off (L = 0: the plain sum, clipped at full scale as a device's mixer clips it) or on (1).
// Reported: the peak and RMS as fractions of full scale, the share of samples at full scale, and the
// mixer's own time per second of sound (the time shown). With LB_BENCH_WAV_DIR set, the mix is also
// written there as crowded-limit-L.wav, to be heard or measured with sox.

#include "app/assembly/BattleScene.h"
#include "battle/castles/Castle.h"
#include "battle/step/Game.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/MixRecording.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr int Seconds = 60;

void BM_CrowdedBattleMix(benchmark::State& state) {
    const bool limit = state.range(0) != 0;
    lb::Log::SetStderrLevel(lb::LogLevel::Warning);
    for (auto _ : state) {
        lb::Random::Seed(3);
        std::string error;
        auto setup = lb::BattleSetup::Load(lb::AssetPath("data"), lb::AssetPath("art"), error);
        std::optional<lb::SoundBank> bank = lb::SoundBank::Load(lb::AssetPath("data/sounds.json"), error);
        if (!setup || !bank) {
            state.SkipWithError(error.c_str());
            return;
        }
        lb::Scene scene;
        auto mixer =
            std::make_unique<lb::AudioMixer>(lb::AudioMixerDef{.limit = limit, .loopsOnWorker = false});
        lb::MixRecording tape(*mixer);
        auto& audio = scene.AddSystem<lb::AudioPlayer>(std::move(*bank), std::move(mixer));
        setup->Build(scene);
        scene.RunFrame(Step);
        lb::Game::PlayGame(false);
        for (int castle : {1, 2})
            lb::Game::GetCastle(castle)->SetHealth(1e9f); // the fight goes on for the whole minute
        audio.PlayLoop(lb::AudioSource::Gameplay, "battle_1");
        lb::EntityFactory* enemyFactory = setup->Factory("EnemyEntityFactory");
        double mixing = 0.0;
        for (int frame = 0; frame < Seconds * 60; ++frame) {
            if (frame % 60 == 0)
                for (lb::EnemyType type :
                     {lb::EnemyType::Small, lb::EnemyType::Medium, lb::EnemyType::Large}) {
                    lb::Game::SpawnOwn(type, lb::TypeEntity::Own);
                    lb::Game::SpawnEnemy(enemyFactory, type, lb::TypeEntity::Enemy);
                }
            scene.RunFrame(Step);
            const auto start = std::chrono::steady_clock::now();
            tape.Advance(Step);
            mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(mixing / Seconds);
        const lb::MixLevels levels = tape.Levels();
        state.counters["peak"] = levels.peak;
        state.counters["rms"] = levels.rms;
        state.counters["full_scale_pct"] = 100.0 * levels.fullScaleShare;
        state.counters["units"] =
            static_cast<double>(lb::Game::GetOwnEntity().size() + lb::Game::GetnemyEntity().size());
        if (const char* folder = std::getenv("LB_BENCH_WAV_DIR")) {
            const std::string problem =
                tape.Save(std::string(folder) + "/crowded-limit-" + std::to_string(limit ? 1 : 0) + ".wav");
            if (!problem.empty()) std::fprintf(stderr, "bench_audio: %s\n", problem.c_str());
        }
    }
}
BENCHMARK(BM_CrowdedBattleMix)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
