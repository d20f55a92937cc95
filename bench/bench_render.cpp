// Offscreen frames: 2,000 sprites in the world, and a screen of 200 rich-text labels.

#include "platform/files/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiFactory.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>

namespace lb {
namespace {

// Times whole frames drawn through an offscreen SDL backend, once for world sprites and once for
// UI labels. Each benchmark builds its own fixture, fills the scene, runs one untimed frame and
// then times the same unchanged scene again and again. A failed art load or backend creation
// throws, so no benchmark goes on with half a fixture.
struct Offscreen {
    Offscreen() {
        if (const std::string problem = catalog.Load(AssetPath("art")); !problem.empty())
            throw std::runtime_error(problem);
        std::string error;
        backend = CreateSdlOffscreenBackend({}, error);
        if (!backend) throw std::runtime_error(error);
        scene.AddSystem<RenderSystem>(backend->GetRenderer(), catalog);
        scene.CreateNode("Camera").AddComponent<Camera>();
    }
    // Members are destroyed in reverse order: the scene goes first, while the renderer and catalog
    // handed to its render system still exist.
    SpriteCatalog catalog;
    std::unique_ptr<Backend> backend;
    Scene scene;
};

void BM_Sprites2000(benchmark::State& state) {
    Offscreen o;
    const char* art[] = {"gallery/knight", "gallery/tree", "icons/Coin", "icons/Gem"};
    for (int i = 0; i < 2000; ++i) {
        Node& n = o.scene.CreateNode("s");
        // 50 columns by 40 rows: i = 0 lands at (-2.5, -4.5) and i = 1999, column 49 and row 39,
        // at (2.5, 4.5).
        n.SetPosition({-2.5f + 5.0f * static_cast<float>(i % 50) / 49.0f,
                       -4.5f + 9.0f * static_cast<float>(i / 50) / 39.0f});
        auto& s = n.AddComponent<SpriteRenderer>();
        s.SetSprite(art[i % 4]);
        s.SetSize({0.5f, 0.5f});
        // Seven orders against four images share no factor, so every order holds all four images.
        s.SetSortingOrder(i % 7);
    }
    o.scene.RunFrame(1.0f / 60); // rasterise the art once
    for (auto _ : state)
        o.scene.RunFrame(1.0f / 60);
    // The stats are not reset after the untimed frame, hence the one added to the iterations.
    state.counters["draws"] = static_cast<double>(o.backend->GetRenderer().Stats().quads) /
                              static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_Sprites2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Labels200(benchmark::State& state) {
    Offscreen o;
    Node& canvas = CreateCanvas(o.scene, "Canvas").GetNode();
    for (int i = 0; i < 200; ++i) {
        // Two columns, at x 20 and 550, of 100 rows each; the 18.9 step leaves 0.9 between labels
        // 18 high.
        const float x = 20.0f + 530.0f * static_cast<float>(i % 2),
                    y = 20.0f + 18.9f * static_cast<float>(i / 2);
        CreateLabel(canvas,
                    {{"l", {0, 0}, {0, 0}, {0, 0}, {520, 18}, {x, y}},
                     fmt::format("<sprite name=\"Coin\">{} <color=#52CF3D>+{}%</color> label", i * 37, i),
                     16,
                     Color::White(),
                     TextAlign::Left});
    }
    o.scene.RunFrame(1.0f / 60);
    for (auto _ : state)
        o.scene.RunFrame(1.0f / 60);
}
BENCHMARK(BM_Labels200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace lb

BENCHMARK_MAIN();
