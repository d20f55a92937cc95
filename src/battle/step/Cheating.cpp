/*
 * Keeps the wanted game speed in one value and writes it to the scene's time scale on each Update.
 * Pausing and boosting only store that value, so they take effect at the next Update; SetTimeScale
 * also applies it at once. In test-scene mode Update ticks the spawned effects and projectiles
 * too.
 */
#include "battle/step/Cheating.h"

#include "battle/war/ArtifactEntity.h"
#include "battle/war/EffectEntity.h"
#include "battle/war/WarFactory.h"
#include "platform/scene/Scene.h"

namespace lb {

// Shares its value with BoostSpeedGame, so unpausing gives 1 even if the game ran at 1.5 before.
void Cheating::PauseGame(bool pause) {
    if (_instance) _instance->_timeScale = pause ? 0.0f : 1.0f;
}

void Cheating::BoostSpeedGame(bool boost) {
    if (_instance) _instance->_timeScale = boost ? 1.5f : 1.0f;
}

bool Cheating::UsingTestingScene() {
    return _instance && _instance->_usingTestingScene;
}

EffectEntity* Cheating::SpawnEffect(int index) {
    if (!_instance || !_instance->_warFactory) return nullptr;
    EffectEntity* effect = _instance->_warFactory->EffectEntity(index);
    if (effect) _instance->_nonEntity.Add(*effect);
    return effect;
}

ArtifactEntity* Cheating::SpawnArtifact(int index) {
    if (!_instance || !_instance->_warFactory) return nullptr;
    ArtifactEntity* artifact = _instance->_warFactory->ArtifactEntity(index);
    if (artifact) _instance->_nonEntity.Add(*artifact);
    return artifact;
}

void Cheating::SetTimeScale(float scale) {
    _timeScale = scale;
    GetScene().GetTime().SetTimeScale(scale);
}

void Cheating::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Cheating::Update() {
    GetScene().GetTime().SetTimeScale(_timeScale);
    if (_usingTestingScene) {
        _nonEntity.GameUpdate();
        _nonEntity.GameFixedUpdate();
    }
}

} // namespace lb
