/*
 * Runs an enemy script by passing each frame's time down from scenario to wave to sequence; a
 * spent level hands its unused time back up, so the next one starts without losing any.
 */
#include "battle/waves/GameScenario.h"

namespace lb {

float EntitySpawnSequence::State::Progress(float deltaTime, const SpawnEnemyFn& spawn) {
    cooldown += deltaTime;
    while (cooldown >= sequence->cooldown) {
        cooldown -= sequence->cooldown;
        // Checked after the subtraction, so the last unit is followed by a full cooldown: two
        // units at 1 s end the sequence at 2 s.
        if (count >= sequence->amount) return cooldown;
        count += 1;
        spawn(sequence->factory, sequence->type);
    }
    return -1.0f;
}

float EntityWave::State::Progress(float deltaTime, const SpawnEnemyFn& spawn) {
    float d = sequence.Progress(deltaTime, spawn);
    while (d >= 0.0f) {
        index += 1;
        if (index >= static_cast<int>(wave->spawnSequences.size())) return d;
        sequence = wave->spawnSequences[static_cast<size_t>(index)].Begin();
        d = sequence.Progress(d, spawn);
    }
    return -1.0f;
}

bool GameScenario::State::Progress(float frameTime, const SpawnEnemyFn& spawn) {
    float d = frameTime * timeScale;
    d = wave.Progress(d, spawn);
    while (d >= 0.0f) {
        index += 1;
        if (index >= static_cast<int>(scenario->waves.size())) {
            cycle += 1;
            if (scenario->cycles > 0 && cycle >= scenario->cycles) return false;
            index = 0;
            // Time left over from this frame keeps the old scale; the faster one applies from the
            // next frame.
            timeScale += scenario->cycleSpeedUp;
        }
        wave = scenario->waves[static_cast<size_t>(index)].Begin();
        d = wave.Progress(d, spawn);
    }
    return true;
}

} // namespace lb
