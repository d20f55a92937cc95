#pragma once
// The advertising mediation SDK as the game sees it: initialisation with a key, interstitial,
// rewarded and banner units, readiness, load, show and hide, and per-format callbacks delivered on
// the main thread. LocalAdsSdk is the stand-in that runs on this machine.

#include <functional>
#include <string>

namespace lb {

enum class AdFormat { Interstitial, Rewarded, Banner };

/// What the SDK reports of one impression.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // "INTER", "REWARDED", "BANNER"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0.0; // US dollars
};

struct AdError {
    int Code = 0;
    std::string Message;
};

/// One format's callbacks; any may be empty. A revenue report may come without impression data.
struct AdCallbacks {
    std::function<void(const std::string& unit, const AdInfo&)> OnAdLoaded;
    std::function<void(const std::string& unit, const AdError&)> OnAdLoadFailed;
    std::function<void(const std::string& unit, const AdInfo&)> OnAdDisplayed;
    std::function<void(const std::string& unit, const AdError&, const AdInfo&)> OnAdDisplayFailed;
    std::function<void(const std::string& unit, const AdInfo&)> OnAdClicked;
    std::function<void(const std::string& unit, const AdInfo&)> OnAdHidden;
    std::function<void(const std::string& unit, const AdInfo*)> OnAdRevenuePaid;
    std::function<void(const std::string& unit, const AdInfo&)> OnAdReceivedReward; // rewarded only
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void SetSdkInitializedCallback(std::function<void()> done) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetCallbacks(AdFormat format, AdCallbacks callbacks) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& unit) const = 0;
    /// Answered later through OnAdLoaded or OnAdLoadFailed.
    virtual void LoadAd(AdFormat format, const std::string& unit) = 0;
    virtual void ShowAd(AdFormat format, const std::string& unit) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
};

} // namespace lb
