#pragma once
// The enemy's script: a scenario is a list of waves, a wave a list of spawn sequences, a sequence
// spawns `amount` units of one kind, one every `cooldown` seconds of scenario time. A scenario may
// play its waves several times (cycles), faster each time. Scenarios, waves and sequences are
// authored, read-only records; their State records hold the progress of one run and are values.

#include "config/UnitConfig.h"

#include <functional>
#include <string>
#include <vector>

namespace lb {

class EntityFactory;

/// Called for each unit a sequence spawns, with the sequence's factory and kind.
using SpawnEnemyFn = std::function<void(EntityFactory* factory, EnemyType type)>;

struct EntitySpawnSequence {
    EntityFactory* factory = nullptr;
    EnemyType type = EnemyType::Medium;
    int amount = 1;
    float cooldown = 1.0f;

    struct State {
        int count = 0;
        float cooldown = 0.0f; // time accumulated toward the next spawn
        const EntitySpawnSequence* sequence = nullptr;

        /// Advances by `deltaTime`; returns the time left over once the sequence is spent, else -1.
        float Progress(float deltaTime, const SpawnEnemyFn& spawn);
    };
    /// The first unit spawns on the first advance: the accumulator starts full.
    State Begin() const { return State{0, cooldown, this}; }
};

struct EntityWave {
    std::vector<EntitySpawnSequence> spawnSequences{EntitySpawnSequence{}};

    struct State {
        const EntityWave* wave = nullptr;
        int index = 0;
        EntitySpawnSequence::State sequence;

        /// Returns the time left over once the last sequence is spent, else -1.
        float Progress(float deltaTime, const SpawnEnemyFn& spawn);
    };
    State Begin() const { return State{this, 0, spawnSequences[0].Begin()}; }
};

struct GameScenario {
    std::string name;
    std::vector<EntityWave> waves;
    int cycles = 1; // 0 or less: the waves repeat for ever
    float cycleSpeedUp = 0.5f;
    float LoopCooldownTime = 0.0f;
    float SpawnTime = 0.0f;

    struct State {
        const GameScenario* scenario = nullptr;
        int cycle = 0;
        int index = 0;
        float timeScale = 1.0f;
        EntityWave::State wave;

        /// Advances by one frame of `frameTime` scaled seconds; false once every cycle is spent.
        bool Progress(float frameTime, const SpawnEnemyFn& spawn);
    };
    State Begin() const { return State{this, 0, 0, 1.0f, waves[0].Begin()}; }
};

} // namespace lb
