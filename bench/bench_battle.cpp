// The cost of a battle frame: BM_BattleFrame/N runs one whole frame (driver, units, animators,
// health bars, physics with its callbacks; no drawing) of the game's battlefield with N living units a
// side; BM_BareBox2D/N steps a copy of that battlefield's bodies alone in a Box2D world (the same Box2D
// library the game links, the same world settings, a listener and filter of the same shape), each step
// handed what the game's units handed the physics in the same step of a recorded run, for comparison.
// "per_unit" is the time of a frame divided by the units, "touching" the touching pairs at the end.
//
// Both lay the units out on the same grid (both sides facing each other across the middle, the lane's
// walls off so that 1000 a side fit), walk them toward the other side, warm up for a second and
// then measure the same number of 0.02 s frames, each with exactly one physics step.

#include "BattleBench.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace {

using bench::BattleBench;
using bench::Grid;
using bench::MeasuredFrames;
using bench::Step;
using bench::WarmUpFrames;

/// Seconds of a frame per unit, shown by the benchmark as a time.
benchmark::Counter PerUnit(size_t units) {
    return benchmark::Counter(static_cast<double>(units),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BattleFrame(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    BattleBench bench(perSide);
    for (auto _ : state)
        bench.scene.RunFrame(Step);
    const auto living = lb::Game::GetOwnEntity().size() + lb::Game::GetnemyEntity().size();
    if (living != static_cast<size_t>(2 * perSide)) state.SkipWithError("units died during the measurement");
    state.counters["units"] = static_cast<double>(living);
    state.counters["touching"] = static_cast<double>(lb::PhysicsWorld::Of(bench.scene).TouchingPairCount());
    state.counters["per_unit"] = PerUnit(living);
}
BENCHMARK(BM_BattleFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// The shape of the game's contact listener and filter: called for the same events, doing no more.
struct BareListener : b2ContactListener, b2ContactFilter {
    size_t begun = 0, ended = 0;
    void BeginContact(b2Contact*) override { ++begun; }
    void EndContact(b2Contact*) override { ++ended; }
};

/// What a unit hands the physics in one step: its velocity, and the walking force when it walks.
struct UnitStep {
    b2Vec2 velocity, force;
};

/// Writes down, after the game's own fixed update of each step, what every unit hands the physics.
/// The walking force is not readable back; it is taken along the velocity (toward the other side
/// from a standstill) with the unit's walking strength, which is what the unit's own rule gives
/// while nothing turns it.
struct StepRecorder : lb::Component {
    std::vector<lb::NodeHandle> units;
    std::vector<std::vector<UnitStep>> steps;
    void FixedUpdate() override {
        auto& row = steps.emplace_back();
        for (const lb::NodeHandle h : units) {
            const lb::Node* node = GetScene().Get(h);
            const auto* body = node ? node->GetComponent<lb::Rigidbody>() : nullptr;
            const auto* unit = node ? node->GetComponent<lb::Entity>() : nullptr;
            const lb::Vec2 v = body ? body->Velocity() : lb::Vec2{};
            UnitStep step{{v.x, v.y}, {0.0f, 0.0f}};
            if (unit && unit->CanMove()) {
                const float length = v.Length();
                const lb::Vec2 along =
                    length > 1e-5f
                        ? v / length
                        : lb::Vec2{unit->GetTypeEntity() == lb::TypeEntity::Own ? 1.0f : -1.0f, 0.0f};
                const lb::Vec2 f = along * unit->speed * GetTime().TimeScale();
                step.force = {f.x, f.y};
            }
            row.push_back(step);
        }
    }
};

void BM_BareBox2D(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    // The very bodies of the game's battlefield, warmed up as in BM_BattleFrame: units, castles, walls
    // and triggers, with their fixtures, filters, sensors and the game's stepping settings. Then the
    // game plays on, and what its units hand the physics each step is replayed on the copy, so that
    // the same bodies walk, stand, crowd and sleep as in the game.
    b2World world(b2Vec2(0.0f, 0.0f));
    std::vector<b2Body*> units;
    std::vector<std::vector<UnitStep>> steps;
    {
        BattleBench game(perSide);
        const std::vector<lb::NodeHandle> carriers = lb::PhysicsWorld::Of(game.scene).CopyBodiesTo(world);
        auto& recorder = game.scene.CreateNode("StepRecorder").AddComponent<StepRecorder>();
        size_t i = 0;
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext(), ++i)
            if (body->GetType() == b2_dynamicBody) {
                units.push_back(body);
                recorder.units.push_back(carriers[i]);
            }
        for (int frame = 0; frame < WarmUpFrames + MeasuredFrames; ++frame)
            game.scene.RunFrame(Step);
        steps = std::move(recorder.steps);
    }
    BareListener listener;
    world.SetContactListener(&listener);
    world.SetContactFilter(&listener);
    size_t next = 0;
    auto frame = [&] {
        const std::vector<UnitStep>& row = steps[next++ % steps.size()];
        for (size_t i = 0; i < units.size(); ++i) {
            units[i]->SetLinearVelocity(row[i].velocity);
            if (row[i].force.x != 0.0f || row[i].force.y != 0.0f)
                units[i]->ApplyForceToCenter(row[i].force, true);
        }
        world.Step(Step, 8, 3);
    };
    for (int i = 0; i < WarmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    size_t touching = 0;
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        touching += c->IsTouching() ? 1 : 0;
    state.counters["units"] = static_cast<double>(units.size());
    state.counters["touching"] = static_cast<double>(touching);
    state.counters["per_unit"] = PerUnit(units.size());
}
BENCHMARK(BM_BareBox2D)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
