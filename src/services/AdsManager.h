#pragma once
// Rewarded advertisements. Screens ask for one with a placement text and the action that pays the
// reward; the action runs only once the advertisement has paid. This local stand-in covers the
// screen with an "Advertisement" panel that counts down on real time and then pays; readiness can be
// switched off to play the not-ready path. One request runs at a time.

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Scene;

struct AdsManagerDef {
    NodeHandle _panel;             // full-screen cover shown while an advertisement plays (may be empty)
    NodeHandle _textCountdown;     // label showing the seconds left (may be empty)
    NodeHandle _textCountdownUnit; // label after it: "second" or "seconds" (may be empty)
    float _rewardSeconds = 3.0f;   // real seconds an advertisement plays before it pays
    bool _rewardedReady = true;    // false: every request is refused as not loaded
};

/// One per scene; reached through the class-level operations (there is no effect without one).
class AdsManager : public Component {
public:
    explicit AdsManager(AdsManagerDef def = {}) : _def(def) {}

    /// Shows a rewarded advertisement for `position` and runs `actionDone` once it has paid. Refused
    /// (the action never runs) when none is ready, another is playing, or there is no manager.
    static void ShowRewardVideo(std::function<void()> actionDone, std::string position);
    /// The live manager, or nullptr.
    static AdsManager* Instance() { return instance; }
    /// Placement of the last rewarded request.
    static const std::string& RewardAdsPosition() { return rewardAdsPosition; }
    /// Bidding placement ids of the AdMob networks, filled by the remote configuration.
    static inline std::vector<std::string> IdsAdmobBidding;

    bool IsShowing() const { return _showing; }
    void SetRewardedReady(bool ready) { _def._rewardedReady = ready; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine PlayRewarded(std::function<void()> actionDone);
    void SetPanel(bool visible, float secondsLeft) const;

    static inline AdsManager* instance = nullptr;
    static inline std::string rewardAdsPosition;

    AdsManagerDef _def;
    bool _showing = false;
};

/// Builds the advertisement cover on its own top canvas and the manager on it.
AdsManager& CreateAdsManager(Scene& scene, float rewardSeconds = 3.0f);

} // namespace lb
