// Engine core costs: one frame of a large scene, and raising a crowded event.

#include "platform/core/Event.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

// Times two engine paths on their own: a scene frame in which each node runs one small component
// that turns it, and an event raised to 100 handlers. Both build their load before the timed loop,
// so creation and subscription stay out of the figures.
struct Spinner : lb::Component {
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * GetTime().DeltaTime();
        GetNode().SetLocalRotation(angle);
    }
};

void BM_SceneFrame(benchmark::State& state) {
    lb::Scene scene;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        scene.CreateNode("n").AddComponent<Spinner>();
    scene.RunFrame(1.0f / 60.0f); // starts everything
    for (auto _ : state)
        scene.RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
    lb::Event<int> event;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        event.Raise(1);
        // Each raise adds 100 to the sum; this keeps the compiler from dropping the additions as
        // unused.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventRaise)->Arg(100);

} // namespace

BENCHMARK_MAIN();
