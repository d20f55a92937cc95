#include "battle/waves/GameScenario.h"

#include <gtest/gtest.h>

#include <vector>

namespace lb {
namespace {

// Records the scenario time of every spawn.
struct SpawnClock {
    float now = 0.0f;
    std::vector<float> spawns;
    SpawnEnemyFn Fn() {
        return [this](EntityFactory*, EnemyType) { spawns.push_back(now); };
    }
};

GameScenario OneWave(int amount, float cooldown, int cycles) {
    GameScenario s;
    EntityWave w;
    w.spawnSequences = {EntitySpawnSequence{nullptr, EnemyType::Small, amount, cooldown}};
    s.waves = {w};
    s.cycles = cycles;
    return s;
}

// Advances the scenario by 0 and then by frames of `step`, stamping spawns with the scenario time
// fed so far; returns the time it reported spent, or -1.
float RunScenario(const GameScenario& s, SpawnClock& clock, float step, float until) {
    GameScenario::State state = s.Begin();
    const SpawnEnemyFn spawn = clock.Fn();
    clock.now = 0.0f;
    if (!state.Progress(0.0f, spawn)) return 0.0f;
    while (clock.now <= until) {
        clock.now += step;
        if (!state.Progress(step, spawn)) return clock.now;
    }
    return -1.0f;
}

TEST(Scenario, ThreeUnitsAtZeroOneTwoAndSpentOneCooldownAfterTheLast) {
    SpawnClock clock;
    const GameScenario s = OneWave(3, 1.0f, 1);
    const float spent = RunScenario(s, clock, 0.25f, 10.0f);
    EXPECT_EQ(clock.spawns, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(spent, 3.0f);
}

TEST(Scenario, EachCycleRunsFasterAndNonPositiveCyclesNeverEnd) {
    SpawnClock clock;
    GameScenario s = OneWave(2, 1.0f, 2);
    const float spent = RunScenario(s, clock, 0.25f, 20.0f);
    // Cycle one: spawns at 0 and 1, spent at 2. Cycle two at 1.5x: the carried-over time spawns at
    // once, then every 1/1.5 s, and it is spent 2/1.5 s after its start.
    ASSERT_EQ(clock.spawns.size(), 4u);
    EXPECT_FLOAT_EQ(clock.spawns[2], 2.0f);
    EXPECT_NEAR(clock.spawns[3], 2.0f + 1.0f / 1.5f, 0.25f);
    EXPECT_NEAR(spent, 2.0f + 2.0f / 1.5f, 0.25f);

    for (const int cycles : {0, -1}) {
        SpawnClock forever;
        EXPECT_EQ(RunScenario(OneWave(1, 1.0f, cycles), forever, 0.5f, 30.0f), -1.0f);
        EXPECT_GT(forever.spawns.size(), 10u);
    }
}

TEST(Scenario, ALongFirstStepSpawnsEveryWholeCooldownAndKeepsTheRest) {
    EntitySpawnSequence seq{nullptr, EnemyType::Small, 5, 1.0f};
    EntitySpawnSequence::State st = seq.Begin();
    int spawned = 0;
    const SpawnEnemyFn spawn = [&](EntityFactory*, EnemyType) { ++spawned; };
    EXPECT_EQ(st.Progress(2.5f, spawn), -1.0f);
    EXPECT_EQ(spawned, 3);
    EXPECT_FLOAT_EQ(st.cooldown, 0.5f);
}

TEST(Scenario, LeftOverTimeCarriesIntoTheNextSequence) {
    GameScenario s;
    EntityWave w;
    w.spawnSequences = {EntitySpawnSequence{nullptr, EnemyType::Small, 1, 1.0f},
                        EntitySpawnSequence{nullptr, EnemyType::Large, 1, 1.0f}};
    s.waves = {w};
    std::vector<EnemyType> kinds;
    GameScenario::State st = s.Begin();
    const SpawnEnemyFn spawn = [&](EntityFactory*, EnemyType t) { kinds.push_back(t); };
    st.Progress(0.0f, spawn);  // small at 0
    st.Progress(1.25f, spawn); // first sequence spent at 1; the large one starts with 0.25 carried
    EXPECT_EQ(kinds, (std::vector<EnemyType>{EnemyType::Small, EnemyType::Large}));
    EXPECT_FLOAT_EQ(st.wave.sequence.cooldown, 0.25f);
}

} // namespace
} // namespace lb
