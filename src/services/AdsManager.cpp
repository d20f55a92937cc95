/*
 * Runs rewarded, interstitial and banner ads through the AdsSdk component on its own node, and
 * turns paid impressions into analytics events, stored sums and an attribution record. Start gives
 * the SDK an initialisation callback, which registers the callbacks of the three formats; the two
 * full-screen formats then load a second later. A show request parks the caller's action in a
 * static slot, and the SDK's reports later take it out and run it. The flag doneAdsInterval is the
 * gate for interstitials: showing one or earning a reward closes it, and a timer routine opens it
 * again.
 */
#include "services/AdsManager.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "save/DataManager.h"
#include "services/LocalAdsSdk.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackingEvent.h"

#include <algorithm>
#include <cmath>

namespace lb {

using Analytics::ACTION_NAME;
using Analytics::STATUS_INTERNET;
using Analytics::STATUS_RESULT;

namespace {

constexpr float RewardDelaySeconds = 0.3f;
// Used for the interval, in real seconds, while no RemoteConfigControl exists.
constexpr int DefaultAdsInterval = 20;
// Used while no RemoteConfigControl exists; compared with summed revenue in US dollars.
constexpr float DefaultThreshold = 0.01f;
constexpr double MaxImpressionRevenue = 1e6;

// 2, 4, 8, ..., 64 s: a failing network is asked less and less often.
float RetryDelay(int attempt) {
    // Callers raise the attempt before asking, so the first failure gives 2^1 = 2 s. Attempt 6
    // gives 64 s, and the minimum holds every later one there: attempt 9 also waits 64 s.
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

// Takes the callback before running it, so that a second report finds nothing to run.
bool RunPending(std::function<void()>& pending) {
    // The result tells the caller whether something was waiting, so that follow-up work such as
    // pacing and success events can be tied to an action that really ran.
    if (!pending) return false;
    std::function<void()> action = std::move(pending);
    // A moved-from std::function is in an unspecified state, so only this assignment makes the
    // slot test as empty. It comes before the call because the action may itself request an ad and
    // park a new callback here, which must not be wiped.
    pending = nullptr;
    action();
    return true;
}

// Null while there is no remote configuration; each caller then brings its own default: 1 for the
// switches, 20 s for the interval, 0.01 for the revenue threshold.
const RemoteConfigControl* Remote() {
    return RemoteConfigControl::instance;
}

} // namespace

// ---------------------------------------------------------------- start-up

void AdsManager::Awake() {
    // A second manager removes its own node and returns before the static slots are cleared, so
    // the first one stays registered and keeps its pending actions.
    if (instance && instance != this) {
        GetScene().Destroy(GetNode());
        return;
    }
    instance = this;
    // What a previous run of the scene left pending cannot be paid into this one.
    actionRewarded = nullptr;
    actionFullAds = nullptr;
    // The message starts hidden; ShowNotReady brings it up when it is needed.
    if (Node* text = GetScene().Get(_def._textNotReady)) text->SetActive(false);
}

void AdsManager::OnDestroy() {
    // Without this test, a duplicate going away would unregister the live manager and drop the
    // actions waiting in it.
    if (instance != this) return;
    instance = nullptr;
    // The slots are static and outlive the component, so whatever the callers' actions captured
    // would be held on to if they were not emptied here.
    actionRewarded = nullptr;
    actionFullAds = nullptr;
}

void AdsManager::Start() {
    AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // Set before InitializeSdk, so that even a report made during that call finds its handler. The
    // formats are set up only once the SDK says it is initialised.
    sdk->SetSdkInitializedCallback([this] {
        InitializeInterstitialAds();
        InitializeRewardedAds();
        InitializeBannerAds();
    });
    sdk->SetSdkKey(_def.SdkKey);
    sdk->InitializeSdk();
}

AdsSdk* AdsManager::Sdk() const {
    return GetNode().GetComponent<AdsSdk>();
}

void AdsManager::Invoke(float gameSeconds, std::function<void()> step) {
    // The lambda captures nothing and takes its data as parameters on purpose. Parameters are kept
    // in the coroutine's frame, while captures would live in the lambda object, a temporary that
    // is gone before the wait ends.
    StartRoutine([](float seconds, std::function<void()> f) -> Routine {
        co_await wait::Seconds{seconds};
        f();
    }(gameSeconds, std::move(step)));
}

void AdsManager::SetVolume(float volume) {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>()) audio->SetMasterVolume(volume);
}

void AdsManager::LogEventTelemetry(const std::string& name) {
    SceneReferences::Instance(GetScene()).LogEventTelemetry(name);
}

bool AdsManager::CheckInternet() const {
    return !_def.networkReachable || _def.networkReachable();
}

void AdsManager::Retry(int& attempt, std::function<void()> load) {
    // The counter is the caller's own member, raised here and set back to 0 by that format's
    // OnAdLoaded, so the next run of failures begins again at 2 s.
    attempt += 1;
    Invoke(RetryDelay(attempt), std::move(load));
}

void AdsManager::SendStatus(const std::string& position, STATUS_INTERNET internet, ACTION_NAME action,
                            STATUS_RESULT result) {
    Analytics::Tracker::LogEvent({.status_Ad_position = position,
                                  .status_internet = internet,
                                  .action_name = action,
                                  .status_result = result});
}

void AdsManager::SetRewardedReady(bool ready) {
    // Acts only when the node carries a LocalAdsSdk; with another SDK the lookup finds nothing and
    // the call has no effect.
    if (auto* local = GetNode().GetComponent<LocalAdsSdk>()) local->SetFill(AdFormat::Rewarded, ready);
}

// ---------------------------------------------------------------- interstitial

void AdsManager::InitializeInterstitialAds() {
    AdCallbacks c;
    c.OnAdLoaded = [this](const std::string&, const AdInfo&) {
        interstitialRetryAttempt = 0;
        LogEventTelemetry("InterstitialAdLoadedEvent");
    };
    c.OnAdLoadFailed = [this](const std::string&, const AdError&) {
        Retry(interstitialRetryAttempt, [this] { LoadInterstitial(); });
        LogEventTelemetry("InterstitialAdLoadFailedEvent");
        SetVolume(1.0f);
    };
    c.OnAdDisplayed = [this](const std::string&, const AdInfo&) {
        if (RunPending(actionFullAds)) {
            // The gate was closed when the ad was requested; the timer starts here, so the
            // interval counts from the moment the ad appears.
            doneAdsInterval = false;
            StartRoutine(WaitEndAdsInterval());
        }
        SetVolume(0.0f);
    };
    c.OnAdDisplayFailed = [this](const std::string&, const AdError& error, const AdInfo&) {
        Log::Info("Interstitial failed to display with error code: {}", error.Message);
        _showing = false;
        Invoke(1.0f, [this] { LoadInterstitial(); });
        SendStatus(forceAdsPosition, STATUS_INTERNET::_yes, ACTION_NAME::_force_ads, STATUS_RESULT::_fail);
        // The caller waits for its action: run it, and pace the next one as if the ad had shown.
        RunPending(actionFullAds);
        SetAdsInterval();
        SetVolume(1.0f);
    };
    c.OnAdHidden = [this](const std::string&, const AdInfo&) {
        // ShowRewardVideo drops requests while this flag is set, so every end of an ad, closed or
        // failed, has to clear it.
        _showing = false;
        Invoke(1.0f, [this] { LoadInterstitial(); });
        if (TrackingEvent::instance) TrackingEvent::instance->CountFullAds();
        SendStatus(forceAdsPosition, STATUS_INTERNET::NONE, ACTION_NAME::_force_ads, STATUS_RESULT::_succeed);
        SetVolume(1.0f);
    };
    c.OnAdRevenuePaid = [this](const std::string&, const AdInfo* info) { ImpressionSuccessEvent(info); };
    Sdk()->SetCallbacks(AdFormat::Interstitial, std::move(c));
    Invoke(1.0f, [this] { LoadFullAds(); });
}

void AdsManager::LoadInterstitial() {
    AdsSdk* sdk = Sdk();
    // Delayed calls from start-up, a closed ad and a failed one can all end here; the readiness
    // test keeps a late one from requesting again when an ad is already loaded.
    if (!sdk || !CheckInternet() || !sdk->IsInitialized() ||
        sdk->IsAdReady(AdFormat::Interstitial, _def.InterstitialAdUnitId))
        return;
    sdk->LoadAd(AdFormat::Interstitial, _def.InterstitialAdUnitId);
}

void AdsManager::ShowAdUnit(std::function<void()> actionDone, std::string position,
                            bool ignore_ads_interval) {
    // Kept in a static because the display-failure and hidden callbacks report it long after this
    // call has returned.
    forceAdsPosition = std::move(position);
    AdsManager* ads = instance;
    // Holds the action by reference, so it is used only inside this call. Every path below either
    // runs the action through it or moves it into actionFullAds, so the caller's flow goes on
    // whether or not an ad appears.
    auto done = [&actionDone] {
        if (actionDone) actionDone();
    };
    if (!ads || !ads->IsActiveAndEnabled()) return done();
    // On by default, and only exactly 0 switches interstitials off.
    const int fullads = Remote() ? Remote()->fullads_enable : 1;
    if (fullads == 0 || SceneReferences::Instance(ads->GetScene()).NoAds) {
        Log::Info("fullads_enable_{}", fullads);
        return done();
    }
    // The ignore flag skips this test alone; the remote switch and NoAds have already been applied
    // and hold for such requests too.
    if (!ignore_ads_interval && !ads->doneAdsInterval) {
        Log::Info("miss time");
        return done();
    }
    AdsSdk* sdk = ads->Sdk();
    if (sdk && sdk->IsAdReady(AdFormat::Interstitial, ads->_def.InterstitialAdUnitId)) {
        Log::Info("ad ready, show ad");
        // Gate, action and flags are all set before ShowAd, since the SDK may report the display
        // or a failure from within that call. Closing the gate already at the request also turns
        // away a second paced request made before the ad appears.
        ads->doneAdsInterval = false;
        actionFullAds = std::move(actionDone);
        ads->isAdsShowing = true;
        ads->_showing = true;
        sdk->ShowAd(AdFormat::Interstitial, ads->_def.InterstitialAdUnitId);
        return;
    }
    Log::Info("ad not ready");
    // The caller goes on first; the events after this only record why no ad came.
    done();
    const bool online = ads->CheckInternet();
    ads->LogEventTelemetry(online ? "InterstitialNotReady_InternetReady"
                                  : "InterstitialNotReady_InternetNotReady");
    ads->SendStatus(forceAdsPosition, online ? STATUS_INTERNET::_yes : STATUS_INTERNET::_no,
                    ACTION_NAME::_force_ads, STATUS_RESULT::_fail);
    ads->LogEventTelemetry("InterstitialNotReady");
}

// ---------------------------------------------------------------- rewarded

void AdsManager::InitializeRewardedAds() {
    AdCallbacks c;
    c.OnAdLoaded = [this](const std::string&, const AdInfo&) {
        rewardedRetryAttempt = 0;
        LogEventTelemetry("RewardedVideoAdLoadSuccessEvent");
    };
    c.OnAdLoadFailed = [this](const std::string&, const AdError&) {
        Retry(rewardedRetryAttempt, [this] { LoadRewardedAd(); });
        LogEventTelemetry("RewardedVideoAdLoadFailedEvent");
        SetVolume(1.0f);
    };
    c.OnAdDisplayFailed = [this](const std::string&, const AdError& error, const AdInfo&) {
        _showing = false;
        Invoke(1.0f, [this] { LoadRewardedAd(); });
        LogEventTelemetry("RewardedVideoAdShowFailedEvent");
        Log::Warning("Rewarded video failed to display: {}", error.Message);
        // The player asked for it and gets nothing: say so, as when none is loaded.
        ShowNotReady();
    };
    c.OnAdDisplayed = [this](const std::string&, const AdInfo&) {
        // The next video is requested while this one is still playing, and again after it closes.
        Invoke(1.0f, [this] { LoadRewardedAd(); });
        LogEventTelemetry("RewardedVideoAdDisplayedEvent");
        SetVolume(0.0f);
    };
    c.OnAdClicked = [](const std::string&, const AdInfo&) { Log::Info("Rewarded ad clicked"); };
    c.OnAdHidden = [this](const std::string&, const AdInfo&) {
        _showing = false;
        Invoke(1.0f, [this] { LoadRewardedAd(); });
        LogEventTelemetry("RewardedVideoAdDismissedEvent");
        SetVolume(1.0f);
    };
    c.OnAdReceivedReward = [this](const std::string&, const AdInfo&) {
        // A repeated report within the 0.3 s delay starts a second routine, but the first one has
        // emptied the slot by the time it looks, so the reward is paid once.
        if (actionRewarded) StartRoutine(WaitRewarded());
        // A rewarded video also holds back interstitials, so the gate closes here and not only for
        // forced ads.
        doneAdsInterval = false;
        StartRoutine(WaitEndAdsInterval());
        LogEventTelemetry("RewardedVideoAdRewardedEvent");
        LogEventTelemetry("RewardedVideoAdRewardedEvent_" + rewardAdsPosition);
    };
    c.OnAdRevenuePaid = [this](const std::string&, const AdInfo* info) { ImpressionSuccessEvent(info); };
    Sdk()->SetCallbacks(AdFormat::Rewarded, std::move(c));
    Invoke(1.0f, [this] { LoadRewardedAd(); });
}

void AdsManager::LoadRewardedAd() {
    AdsSdk* sdk = Sdk();
    if (sdk && sdk->IsInitialized()) sdk->LoadAd(AdFormat::Rewarded, _def.RewardedAdUnitId);
}

void AdsManager::ShowRewardVideo(std::function<void()> actionDone, std::string position) {
    rewardAdsPosition = std::move(position);
    AdsManager* ads = instance;
    if (!ads || !ads->IsActiveAndEnabled()) return;
    AdsSdk* sdk = ads->Sdk();
    // A second request while one plays would replace the first one's reward.
    if (ads->_showing) return;
    // Only a request that passed the checks above and finds no loaded video goes on to the events
    // and the on-screen message; the action is then dropped, not run.
    if (sdk && sdk->IsAdReady(AdFormat::Rewarded, ads->_def.RewardedAdUnitId)) {
        actionRewarded = std::move(actionDone);
        ads->isAdsShowing = true;
        ads->_showing = true;
        sdk->ShowAd(AdFormat::Rewarded, ads->_def.RewardedAdUnitId);
        return;
    }
    const bool online = ads->CheckInternet();
    ads->LogEventTelemetry(online ? "RewardedVideoAdNotReady_InternetReady"
                                  : "RewardedVideoAdNotReady_InternetNotReady");
    ads->SendStatus(rewardAdsPosition, online ? STATUS_INTERNET::_yes : STATUS_INTERNET::_no,
                    ACTION_NAME::_ads_reward, STATUS_RESULT::_fail);
    ads->LogEventTelemetry("RewardedVideoAdNotReady");
    ads->ShowNotReady();
}

void AdsManager::ShowNotReady() {
    Node* text = GetScene().Get(_def._textNotReady);
    if (!text) return;
    text->SetActive(true);
    // Each request gives the message its full time. With the default 2 s, a second request 1.5 s
    // after the first would otherwise lose the message after 0.5 s; with the old timer stopped it
    // stays until 3.5 s.
    GetScene().Routines().Stop(_notReady);
    // The manager is passed as a parameter, for the same reason as in Invoke. The node is looked
    // up again after the wait, because it may be gone by then.
    _notReady = StartRoutine([](AdsManager* self) -> Routine {
        co_await wait::RealSeconds{self->_def.notReadySeconds};
        if (Node* t = self->GetScene().Get(self->_def._textNotReady)) t->SetActive(false);
    }(this));
}

Routine AdsManager::WaitRewarded() {
    // Closing the video clears _showing, possibly before the reward is paid. This count keeps
    // IsShowing true across the delay, and being a count it also copes with overlapping routines.
    ++_paying;
    co_await wait::RealSeconds{RewardDelaySeconds};
    // Lowered before the action runs, so that this payment no longer counts as showing when the
    // caller's code asks.
    --_paying;
    // False when the slot was emptied during the wait; then no success is reported, but the volume
    // is still restored below.
    if (RunPending(actionRewarded)) {
        SetAdsInterval();
        SendStatus(rewardAdsPosition, STATUS_INTERNET::NONE, ACTION_NAME::_ads_reward,
                   STATUS_RESULT::_succeed);
    }
    SetVolume(1.0f);
}

// ---------------------------------------------------------------- interval

void AdsManager::SetAdsInterval() {
    doneAdsInterval = false;
    StartRoutine(WaitEndAdsInterval());
}

Routine AdsManager::WaitEndAdsInterval() {
    // This routine only opens the gate; whoever starts it closes the gate first. The length is
    // read before the wait, so a configuration that arrives later does not change a wait already
    // running.
    const int seconds = Remote() ? Remote()->ads_interval : DefaultAdsInterval;
    co_await wait::RealSeconds{static_cast<float>(seconds)};
    doneAdsInterval = true;
}

// ---------------------------------------------------------------- banner

void AdsManager::InitializeBannerAds() {
    // Registers callbacks only: unlike the other two formats nothing is loaded here, and the
    // banner is asked for through ShowBanner or ToggleBannerVisibility.
    AdCallbacks c;
    // The unit's identifier stays out of the log.
    c.OnAdLoaded = [this](const std::string&, const AdInfo&) {
        bannerRetryAttempt = 0;
        Log::Info("Banner Loaded");
        LogEventTelemetry("BannerAdLoadedEvent");
    };
    c.OnAdLoadFailed = [this](const std::string&, const AdError& error) {
        bannerRetryAttempt += 1;
        Log::Info("Banner failed to load with error code: {}", error.Message);
        Log::Info("Load Banner Fail");
        // Uses the same growing delays as Retry, 2 s after the first failure, but leads to
        // DelayInitBanner, which checks isBannerShowing when the delay is over rather than now.
        Invoke(RetryDelay(bannerRetryAttempt), [this] { DelayInitBanner(); });
        LogEventTelemetry("BannerAdLoadFailedEvent");
    };
    c.OnAdClicked = [this](const std::string&, const AdInfo&) { isAdsShowing = true; };
    c.OnAdRevenuePaid = [this](const std::string&, const AdInfo* info) { ImpressionSuccessEvent(info); };
    Sdk()->SetCallbacks(AdFormat::Banner, std::move(c));
}

void AdsManager::DelayInitBanner() {
    // Asks again only for a banner that is still wanted on screen.
    if (isBannerShowing)
        if (AdsSdk* sdk = Sdk()) sdk->ShowBanner(_def.BannerAdUnitId);
}

void AdsManager::ShowBanner() {
    // Any value below 1 switches the banner off, whereas interstitials are stopped only by 0: a
    // value of -1 would stop a banner but not an interstitial.
    const int enabled = Remote() ? Remote()->banner_enable : 1;
    if (SceneReferences::Instance(GetScene()).NoAds || enabled < 1) return;
    if (AdsSdk* sdk = Sdk()) sdk->ShowBanner(_def.BannerAdUnitId);
}

void AdsManager::HideBanner() {
    if (AdsSdk* sdk = Sdk()) sdk->HideBanner(_def.BannerAdUnitId);
}

void AdsManager::ToggleBannerVisibility() {
    if (AdsSdk* sdk = Sdk()) {
        if (isBannerShowing)
            sdk->HideBanner(_def.BannerAdUnitId);
        else
            sdk->ShowBanner(_def.BannerAdUnitId);
    }
    isBannerShowing = !isBannerShowing;
}

// ---------------------------------------------------------------- impression revenue

void AdsManager::ImpressionSuccessEvent(const AdInfo* info) {
    if (!info) return;
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* data = refs.Find<DataManager>();
    // Without a DataManager there is no analytics client, and the impression is left out
    // altogether: no sums, no events, no attribution.
    if (!data) return;
    AnalyticsClient& analytics = data->Analytics();
    // Summed in floats and stored: beyond their range a revenue turns infinite, is stored as null and
    // sent as null, and the stored entry is refused at the next start. No impression earns a million.
    if (!std::isfinite(info->Revenue) || info->Revenue < 0.0 || info->Revenue > MaxImpressionRevenue) {
        Log::Warning("Ad impression on {} reports a revenue of {} US dollars, out of range; not counted",
                     info->AdUnitIdentifier, info->Revenue);
        return;
    }
    Prefs& prefs = GetScene().GetPrefs();
    // The stored sums work in float; the events and the attribution record keep the SDK's double.
    const float revenue = static_cast<float>(info->Revenue);

    // Holds the revenue gathered since the last threshold event. With the default threshold of
    // 0.01 and three impressions of 0.004 it goes 0.004, 0.008, 0.012; the third sends 0.012 and
    // sets it back to 0. The part above the threshold is in the value sent, so it is not carried
    // over.
    float cache = prefs.GetFloat("TaichiTroasCache", 0.0f) + revenue;
    const float threshold = Remote() ? Remote()->taichi_threshold : DefaultThreshold;
    if (threshold <= cache) {
        analytics.LogEvent("ad_revenue_with_threshold",
                           {{"currency", "usd"}, {"value", static_cast<double>(cache)}});
        cache = 0.0f;
    }
    // Written on both paths, so that the remainder, or the reset after an event, is there for the
    // next impression.
    prefs.SetFloat("TaichiTroasCache", cache);
    const std::string total(Constant::Total_Revenue);
    // Unlike the sum above, this total is not reset when the threshold event goes out.
    prefs.SetFloat(total, prefs.GetFloat(total, 0.0f) + revenue);

    // The factor changes only the value: a revenue of 0.01 goes out as 0.01, about 0.008 and about
    // 0.012 under the three event names below. It captures by reference, which holds because it is
    // used only within this call.
    auto parameters = [&](float factor) -> std::vector<AnalyticsParameter> {
        return {{"ad_platform", _def.MediationPlatform},
                {"ad_unit", info->AdUnitIdentifier},
                {"ad_format", info->AdFormat},
                {"ad_network", info->NetworkName},
                {"currency", "usd"},
                {"value", info->Revenue * static_cast<double>(factor)}};
    };
    analytics.LogEvent("paid_ad_impression", parameters(1.0f));
    analytics.LogEvent("paid_ad_impression_80", parameters(0.8f));
    analytics.LogEvent("paid_ad_impression_120", parameters(1.2f));

    const bool admob =
        std::find(Network_Admob.begin(), Network_Admob.end(), info->NetworkName) != Network_Admob.end();
    const bool bidding = std::find(IdsAdmobBidding.begin(), IdsAdmobBidding.end(), info->NetworkPlacement) !=
                         IdsAdmobBidding.end();
    // An impression from one of the listed AdMob names gets no ad_impression event unless its
    // placement is among the bidding ids. While IdsAdmobBidding is empty, none of them gets one;
    // every other network does.
    if (!admob || bidding) {
        analytics.LogEvent("ad_impression", parameters(1.0f));
        Log::Info("ad_impression: non admob");
    } else {
        Log::Info("ad_impression: admob");
    }
    Log::Info("ad_impression: NetworkName: {}", info->NetworkName);
    Log::Info("ad_impression: NetworkPlacement: {}", info->NetworkPlacement);

    // Optional; the client receives the unscaled revenue, once per counted impression.
    if (_def.attribution)
        _def.attribution->TrackAdRevenue({_def.AttributionSource, info->Revenue, "USD", info->NetworkName,
                                          info->AdUnitIdentifier, info->Placement});
}

AdsManager& CreateAdsManager(Scene& scene, const AdsManagerSetup& setup) {
    const ServiceSettings& s = setup.settings;
    LocalAdsSdk& sdk = CreateLocalAdsSdk(scene, s.ads, s.networkReachable);
    // Everything is built on the SDK's own node, because the manager finds its SDK by looking at
    // the node it sits on.
    Node& root = sdk.GetNode();
    Image& notReady =
        CreateImage(root, {{"_textNotReady", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {940, 150}, {0, -120}},
                           "battleui/pill"});
    CreateLabel(notReady.GetNode(),
                {RectDef::Fill("Text", 10), "No video available right now. Try again later.", 38,
                 Color::FromRgba8(255, 236, 190)});
    AdsManagerDef def;
    def.SdkKey = s.identifiers.SdkKey;
    def.InterstitialAdUnitId = s.identifiers.InterstitialAdUnitId;
    def.RewardedAdUnitId = s.identifiers.RewardedAdUnitId;
    def.BannerAdUnitId = s.identifiers.BannerAdUnitId;
    def.MediationPlatform = s.mediationPlatform;
    def.AttributionSource = s.attributionSource;
    def.attribution = setup.attribution;
    // Copied into a local so that the lambda holds the value itself. The setup may be the default
    // argument, a temporary that dies after the call, while the lambda lives on in the manager.
    // The answer is therefore fixed when the manager is built.
    const bool reachable = s.networkReachable;
    def.networkReachable = [reachable] { return reachable; };
    // Stored as a handle and resolved through the scene at each use, where the manager checks for
    // null. The message must exist before the manager is added, since Awake hides it through this
    // handle.
    def._textNotReady = notReady.GetNode().Handle();
    return root.AddComponent<AdsManager>(std::move(def));
}

} // namespace lb
