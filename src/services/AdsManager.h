#pragma once
// Advertising: rewarded videos that pay through the caller's action once the SDK reports the reward,
// interstitials paced by a real-time interval and switched by the remote configuration, and a banner.
// Every paid impression becomes revenue events and an attribution record; the game's audio is muted
// while an ad is on screen. The SDK is the AdsSdk component on the same node (the local stand-in in
// the game). A rewarded video that cannot be shown says so on screen for a moment.
//
// Sections: start-up · interstitial · rewarded · interval · banner · impression revenue

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "services/AdsSdk.h"
#include "services/ServiceSettings.h"
#include "services/TrackerController.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class AttributionClient;
class LocalAdsSdk;
class Scene;

struct AdsManagerDef {
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MediationPlatform; // sent as "ad_platform"
    std::string AttributionSource; // the attribution client's source of this mediation platform
    std::shared_ptr<AttributionClient> attribution; // may be empty
    std::function<bool()> networkReachable;         // empty: always reachable
    NodeHandle _textNotReady;                       // the "no video" message (may be empty)
    float notReadySeconds = 2.0f;                   // how long it stays
};

/// One per run, on the advertisement canvas beside its AdsSdk; reached through the class-level
/// operations (nothing happens without one). Hooks: Awake registers, Start initialises the SDK.
class AdsManager : public Component {
public:
    explicit AdsManager(AdsManagerDef def = {}) : _def(std::move(def)) {}

    /// Shows a rewarded video for `position`; `actionDone` runs once, 0.3 s after the SDK reports the
    /// reward, and never when no video could be shown or the video was closed early.
    static void ShowRewardVideo(std::function<void()> actionDone, std::string position);
    /// Shows an interstitial when the switches and the interval allow; `actionDone` runs at once when
    /// none is shown, else when it comes on screen (or fails to).
    static void ShowAdUnit(std::function<void()> actionDone, std::string position, bool ignore_ads_interval);
    /// The live manager, or nullptr.
    static AdsManager* Instance() { return instance; }
    static const std::string& RewardAdsPosition() { return rewardAdsPosition; }

    /// Bidding placement ids of the AdMob networks, filled by the remote configuration.
    static inline std::vector<std::string> IdsAdmobBidding;
    static constexpr std::array<const char*, 4> Network_Admob{"Google AdMob", "Google AdMob Native",
                                                              "AdMob Native", "AdMob"};

    void ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility();
    /// Restarts the interstitial interval.
    void SetAdsInterval();
    bool CheckInternet() const;

    /// True from a shown ad's request until it closes or fails to display, and while a reward it
    /// reported is on its way to the caller.
    bool IsShowing() const { return _showing || _paying > 0; }
    /// Test seam: whether rewarded videos load (false also drops a loaded one).
    void SetRewardedReady(bool ready);

    bool doneAdsInterval = true;
    bool isBannerShowing = false;
    bool isAdsShowing = false;
    int interstitialRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    AdsSdk* Sdk() const;
    void Invoke(float gameSeconds, std::function<void()> step);
    void SetVolume(float volume);
    void LogEventTelemetry(const std::string& name);
    void Retry(int& attempt, std::function<void()> load);
    void SendStatus(const std::string& position, Analytics::STATUS_INTERNET internet,
                    Analytics::ACTION_NAME action, Analytics::STATUS_RESULT result);
    void ShowNotReady();

    void InitializeInterstitialAds();
    void LoadFullAds() { LoadInterstitial(); }
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void InitializeBannerAds();
    void DelayInitBanner();
    Routine WaitEndAdsInterval();
    Routine WaitRewarded();
    void ImpressionSuccessEvent(const AdInfo* info);

    static inline AdsManager* instance = nullptr;
    static inline std::function<void()> actionRewarded;
    static inline std::function<void()> actionFullAds;
    static inline std::string forceAdsPosition;
    static inline std::string rewardAdsPosition;

    AdsManagerDef _def;
    bool _showing = false;
    int _paying = 0; // running WaitRewarded routines
    RoutineHandle _notReady;
};

struct AdsManagerSetup {
    ServiceSettings settings;
    std::shared_ptr<AttributionClient> attribution;
};

/// Builds the advertisement canvas with the SDK stand-in and the manager on it.
AdsManager& CreateAdsManager(Scene& scene, const AdsManagerSetup& setup = {});

} // namespace lb
