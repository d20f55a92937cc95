/*
 * Places a corpse mark and starts the routine that removes it after a delay.
 */
#include "battle/war/InstanceVisualEntity.h"

#include "platform/scene/ComponentRef.h"
#include "platform/tween/TweenSystem.h"

namespace lb {

void InstanceVisualEntity::Initialize(Vec2 position) {
    GetNode().SetPosition(position);
    StartRoutine(BeginRecycle());
}

Routine InstanceVisualEntity::BeginRecycle() {
    Scene& scene = GetScene();
    if (!LiveNode(scene, _def._visual)) {
        co_await wait::Seconds{_def._disapearTime};
        Recycle();
        co_return;
    }
    // With 2 seconds, fades start at 0.5, 1.0, 1.5 and 2.0; only the last carries the callback, so
    // Recycle runs once, when that fade completes.
    for (int i = 0; i < 4; ++i) {
        co_await wait::Seconds{_def._disapearTime * 0.25f};
        TweenDef fade{.duration = 0.2f};
        if (i == 3) fade.onComplete = [this] { Recycle(); };
        TweenSystem::Of(scene).Fade(_def._visual, 0.0f, fade);
    }
}

} // namespace lb
