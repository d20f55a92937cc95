/*
 * Starts two endless real-time tweens whenever the hint is enabled, one moving the hand and one
 * scaling the ring.
 */
#include "screens/ClickHereHint.h"

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace lb {

void ClickHereHint::OnEnable() {
    auto& tweens = TweenSystem::Of(GetScene());
    // Real time: the hint must keep moving while the tutorial pauses the game.
    if (Node* hand = GetScene().Get(_def.hand)) {
        // An endless loop does not finish by itself, so the earlier one is killed before another
        // starts on the same node.
        tweens.KillTarget(_def.hand);
        // The yoyo swings between start and target; without this reset a hand stopped midway would
        // bob over a shorter path.
        hand->SetLocalPosition(_def.rest);
        tweens.LocalMove(_def.hand, _def.reach,
                         {.duration = _def.period,
                          .ease = Ease::InOutSine,
                          .loops = -1,
                          .loopType = LoopType::Yoyo,
                          .realTime = true});
    }
    if (Node* ring = GetScene().Get(_def.ring)) {
        tweens.KillTarget(_def.ring);
        ring->SetLocalScale({0.7f, 0.7f});
        tweens.Scale(_def.ring, {1.15f, 1.15f},
                     {.duration = _def.period,
                      .ease = Ease::InOutSine,
                      .loops = -1,
                      .loopType = LoopType::Yoyo,
                      .realTime = true});
    }
}

} // namespace lb
