/*
 * Runs a one-shot particle effect: Initialize places it and listens for the burst's stop,
 * GameUpdate covers a burst that is missing or lost, and _ended lets only one of them recycle.
 */
#include "battle/war/EffectEntity.h"

#include "platform/render/ParticleBurst.h"
#include "platform/scene/Scene.h"

namespace lb {

void EffectEntity::Initialize(Vec2 position, int direction) {
    Node& node = GetNode();
    node.SetPosition(position);
    if (direction == -1) {
        const Vec2 s = node.LocalScale();
        node.SetLocalScale({-s.x, s.y});
    }
    _initialized = true;
    _dieVFX.Bind(GetScene(), _dieVFXNode);
    if (ParticleBurst* burst = _dieVFX.Get()) {
        // Listening starts before Play, so a stop reported at once is not missed.
        _stoppedListener = burst->Stopped().Add([this] {
            if (_ended) return;
            _ended = true;
            Recycle();
        });
        burst->Play();
    }
}

bool EffectEntity::GameUpdate() {
    // Without a burst there is nothing to wait for.
    if (_initialized && !_ended && !_dieVFX.Get()) {
        _ended = true;
        Recycle();
    }
    return true;
}

// The listener captures this, so it must not outlive the effect.
void EffectEntity::OnDestroy() {
    if (ParticleBurst* burst = _dieVFX.Get(); burst && _stoppedListener)
        burst->Stopped().Remove(_stoppedListener);
}

} // namespace lb
