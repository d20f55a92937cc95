#pragma once
// Milestone events: persistent counts of closed interstitials and of rewarded milestones, and the
// battle levels, each turning chosen counts into one named event.

#include "platform/scene/Component.h"

namespace lb {

/// Scene component; the first instance is the live one.
class TrackingEvent : public Component {
public:
    static TrackingEvent* instance;

    /// An interstitial was closed: "fs_force_ad_success_N" at the 3rd, 5th, 7th to 10th and 12th.
    void CountFullAds();
    /// "fs_reward_ad_success_N" at the 1st, 3rd, 5th and 7th.
    void CountRewad();
    /// "fs_level_win_N" for levels 5, 10, ..., 30.
    void CountLevel(int level);

protected:
    void Awake() override;
    void OnDestroy() override;
};

inline TrackingEvent* TrackingEvent::instance = nullptr;

} // namespace lb
