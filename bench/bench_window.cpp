// The window's frame under each render driver, on a virtual display (Xvfb, skipped where it is
// missing): a trial battle as `lanekeep --battle 3` plays it, its units sent on a timer, every frame
// drawn and presented in the real window of the default size. Each frame is timed by the CPU time of
// the whole process (every thread: OpenGL's software rasteriser draws on many), after 10 s of battle
// (not drawn) to fill the field; wall_ms is the frame's real time. software:0 asks for the graphics
// card's renderer (on a machine without one: OpenGL on Mesa's software rasteriser), software:1 for
// SDL's software renderer; crowd:1 sends three units every quarter second on top, a crowded front.

#include "VirtualDisplay.h"

#include "app/assembly/BattleScene.h"
#include "app/session/BattleWatch.h"
#include "battle/step/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>

namespace {

constexpr int WarmUpSeconds = 10;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowBattleFrame(benchmark::State& state) {
    lb::bench::VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no virtual display (Xvfb is not installed or did not start)");
        return;
    }
    lb::Log::SetStderrLevel(lb::LogLevel::Warning);
    lb::Random::Seed(1);
    lb::SpriteCatalog catalog;
    if (const std::string problem = catalog.Load(lb::AssetPath("art")); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    lb::SdlBackendDef def;
    def.renderer = state.range(0) != 0 ? lb::RenderDriver::Software : lb::RenderDriver::Gpu;
    std::string error;
    const std::unique_ptr<lb::Backend> backend = lb::CreateSdlWindowBackend(def, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<lb::BattleSetup> setup; // outlives the scene
    {
        lb::Scene scene;
        lb::Input& input = scene.AddSystem<lb::Input>();
        lb::RenderSystem& render = scene.AddSystem<lb::RenderSystem>(backend->GetRenderer(), catalog);
        if (error = lb::BuildBattleWatchScene(scene, setup, 3, false, true); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        constexpr float Frame = 1.0f / 60.0f;
        // crowd:1 sends, beyond the watcher's timer, one unit of each kind every quarter second.
        const bool crowd = state.range(1) != 0;
        int frame = 0;
        auto run = [&] {
            if (++frame % 15 == 0 && crowd)
                for (const lb::EnemyType kind :
                     {lb::EnemyType::Small, lb::EnemyType::Medium, lb::EnemyType::Large})
                    lb::Game::SpawnOwn(kind, lb::TypeEntity::Own);
            scene.RunFrame(Frame);
        };
        render.SetDrawEveryFrame(false);
        while (frame < WarmUpSeconds * 60)
            run();
        render.SetDrawEveryFrame(true);
        for (int i = 0; i < 30; ++i)
            run(); // the art on screen rasterised once
        lb::Renderer& renderer = backend->GetRenderer();
        renderer.ResetStats();
        double wall = 0;
        for (auto _ : state) {
            const double start = ProcessSeconds();
            const auto started = std::chrono::steady_clock::now();
            backend->PollEvents(input);
            run();
            state.SetIterationTime(ProcessSeconds() - start);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(state.iterations());
        state.counters["draws"] =
            static_cast<double>(renderer.Stats().Total()) / static_cast<double>(state.iterations());
        state.SetLabel(backend->RendererName());
    }
}
BENCHMARK(BM_WindowBattleFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"software", "crowd"})
    ->UseManualTime()
    ->Iterations(120) // the same two seconds of battle under both
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
