/*
 * Applies one stored time scale to the scene on every update. The static pause and boost calls
 * only change the stored value, so they take effect at the next Update, and they do nothing
 * without an instance.
 */
#include "battle/Cheating.h"

#include "platform/Scene.h"

namespace lb {

void Cheating::PauseGame(bool pause) {
    if (_instance) _instance->_timeScale = pause ? 0.0f : 1.0f;
}

void Cheating::BoostSpeedGame(bool boost) {
    if (_instance) _instance->_timeScale = boost ? 1.5f : 1.0f;
}

bool Cheating::UsingTestingScene() { return _instance && _instance->_usingTestingScene; }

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
