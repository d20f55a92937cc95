#pragma once
// A one-shot effect (hit spark, death burst): Initialize plays its particle burst, and the effect
// recycles itself when the burst reports that it stopped. Leave the burst's playOnStart off.

#include "battle/war/WarEntity.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

class ParticleBurst;

class EffectEntity : public WarEntity {
public:
    /// `dieVFX` names the node carrying the ParticleBurst (empty: the effect ends on its next step).
    explicit EffectEntity(NodeHandle dieVFX = {}) : _dieVFXNode(dieVFX) {}

    /// Places the effect; direction -1 mirrors it (negates its x scale).
    void Initialize(Vec2 position, int direction);
    bool GameUpdate() override;

protected:
    void OnDestroy() override;

private:
    NodeHandle _dieVFXNode;
    ComponentRef<ParticleBurst> _dieVFX;
    ListenerId _stoppedListener = 0;
    bool _initialized = false;
    bool _ended = false;
};

} // namespace lb
