/*
 * Turns running counts and level numbers into named telemetry events. The two ad counters share
 * one path: a count kept in the scene's preferences is read, stored one higher and looked up in a
 * milestone table, and a match is sent through SceneReferences. Level wins keep no count and build
 * the event name from the number itself. The instance pointer is claimed in Awake and given up in
 * OnDestroy; the counters don't consult it.
 */
#include "services/TrackingEvent.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace lb {
namespace {

// Stored count before this one → its event; the number in the name counts this one too.
constexpr std::array<std::pair<int, const char*>, 7> FullAdsMilestones{{{2, "fs_force_ad_success_3"},
                                                                        {4, "fs_force_ad_success_5"},
                                                                        {6, "fs_force_ad_success_7"},
                                                                        {7, "fs_force_ad_success_8"},
                                                                        {8, "fs_force_ad_success_9"},
                                                                        {9, "fs_force_ad_success_10"},
                                                                        {11, "fs_force_ad_success_12"}}};
constexpr std::array<std::pair<int, const char*>, 4> RewardMilestones{{{0, "fs_reward_ad_success_1"},
                                                                       {2, "fs_reward_ad_success_3"},
                                                                       {4, "fs_reward_ad_success_5"},
                                                                       {6, "fs_reward_ad_success_7"}}};

// The lookup uses the count from before this call, and the stored value rises even without a
// match, so a milestone fires once as the count passes it: a stored 2 becomes 3 and sends
// "fs_force_ad_success_3", a stored 3 becomes 4 and sends nothing.
template <size_t N>
void Count(Scene& scene, std::string_view key, const std::array<std::pair<int, const char*>, N>& milestones) {
    Prefs& prefs = scene.GetPrefs();
    const int c = prefs.GetInt(std::string(key), 0);
    Log::Info("{}", c);
    prefs.SetInt(std::string(key), c + 1);
    const auto hit =
        std::find_if(milestones.begin(), milestones.end(), [c](const auto& m) { return m.first == c; });
    if (hit == milestones.end()) return;
    if (c == 2) Log::Info("{}", hit->second);
    SceneReferences::Instance(scene).LogEventTelemetry(hit->second);
}

} // namespace

void TrackingEvent::Awake() {
    if (!instance) instance = this;
}

// A duplicate that Awake passed over must not clear the pointer to the live instance.
void TrackingEvent::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TrackingEvent::CountFullAds() {
    Count(GetScene(), Constant::CPA_COUNT_FULLADS, FullAdsMilestones);
}

void TrackingEvent::CountRewad() {
    Count(GetScene(), Constant::CPA_COUNT_REWARDADS, RewardMilestones);
}

void TrackingEvent::CountLevel(int level) {
    // The lower bound is needed because 0 and -5 also pass the remainder test.
    if (level <= 0 || level > 30 || level % 5 != 0) return;
    const std::string name = "fs_level_win_" + std::to_string(level);
    if (level <= 15) Log::Info("{}", name);
    SceneReferences::Instance(GetScene()).LogEventTelemetry(name);
}

} // namespace lb
