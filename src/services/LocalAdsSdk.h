#pragma once
// The ad SDK's local stand-in. A load answers after a short real-time wait (failures injected by the
// settings); a shown interstitial or rewarded video is a full-screen panel counting down on real time
// with a close button; a rewarded video pays (reports its reward) when the countdown ends, and a
// video closed before that pays nothing. The banner is a strip at the bottom of the screen.
// Lifecycle per format: not loaded → loading → ready → showing → hidden.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "services/AdsSdk.h"
#include "services/ServiceSettings.h"

#include <array>
#include <optional>

namespace lb {

class Scene;

struct LocalAdsSdkDef {
    NodeHandle _panel;         // the full-screen cover of a playing ad
    NodeHandle _textTitle;     // "Advertisement" or the interstitial's title
    NodeHandle _textNote;      // what the player gets
    NodeHandle _textCountdown; // seconds left
    NodeHandle _textUnit;      // "second" / "seconds"
    NodeHandle _closeBtn;      // closes the ad early
    NodeHandle _banner;        // the banner strip
    AdsStandInSettings settings;
    bool networkReachable = true; // false: every load fails as offline
};

/// On the advertisement canvas, beside the AdsManager. Main thread only.
class LocalAdsSdk : public Component, public AdsSdk {
public:
    explicit LocalAdsSdk(LocalAdsSdkDef def = {}) : _def(std::move(def)) {}

    void SetSdkInitializedCallback(std::function<void()> done) override { _onInitialized = std::move(done); }
    void SetSdkKey(const std::string& /*key*/) override {}
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void SetCallbacks(AdFormat format, AdCallbacks callbacks) override;
    bool IsAdReady(AdFormat format, const std::string& unit) const override;
    void LoadAd(AdFormat format, const std::string& unit) override;
    void ShowAd(AdFormat format, const std::string& unit) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    /// The close button: ends the playing ad now (a rewarded video then pays nothing).
    void CloseAd();
    bool IsShowingAd() const { return _playing.has_value(); }
    AdsStandInSettings& Settings() { return _def.settings; }
    /// Test seam: whether loads of `format` fill; false also drops an ad already loaded.
    void SetFill(AdFormat format, bool fills);

protected:
    void Awake() override;

private:
    struct Unit {
        AdCallbacks callbacks;
        bool ready = false;
        bool loading = false;
    };
    Unit& UnitOf(AdFormat f) { return _units[static_cast<size_t>(f)]; }
    const Unit& UnitOf(AdFormat f) const { return _units[static_cast<size_t>(f)]; }
    AdInfo Impression(AdFormat format, const std::string& unit) const;
    Routine Load(AdFormat format, std::string unit);
    Routine Play(AdFormat format, std::string unit);
    void Hide(AdFormat format, const std::string& unit);
    void ShowCountdown(float secondsLeft) const;

    LocalAdsSdkDef _def;
    std::function<void()> _onInitialized;
    bool _initialized = false;
    std::array<Unit, 3> _units;
    std::optional<AdFormat> _playing;
    std::string _playingUnit;
    RoutineHandle _playRoutine;
    bool _bannerShown = false;
};

/// Builds the advertisement canvas (above every other) with the stand-in's panel and banner strip,
/// and the stand-in on its root. The AdsManager goes on the same node.
LocalAdsSdk& CreateLocalAdsSdk(Scene& scene, const AdsStandInSettings& settings, bool networkReachable);

} // namespace lb
