/*
 * Plays the part of an advertising SDK with timers and a few interface nodes: a load is a wait, a
 * full-screen ad is a panel with a countdown, a banner is a strip switched on and off. State is
 * kept per format, and the unit name is only passed back to the callbacks. An interstitial or
 * rewarded ad goes from LoadAd to ready, then through ShowAd and Play to Hide, and the single
 * _playing slot allows one at a time. LoadAd and ShowBanner do nothing until the routine started
 * by InitializeSdk has finished its wait. The settings can order failures, which use up counters
 * as they happen.
 */
#include "services/LocalAdsSdk.h"
#include "platform/files/Catalogue.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lb {
namespace {

// Indexed by the value of AdFormat, so the order must match the enum: Interstitial 0, Rewarded 1,
// Banner 2.
constexpr const char* FormatNames[] = {"INTER", "REWARDED", "BANNER"};

} // namespace

void LocalAdsSdk::Awake() {
    SetActive(_def._panel, false);
    SetActive(_def._banner, false);
    if (Node* close = GetScene().Get(_def._closeBtn))
        if (auto* button = close->GetComponent<Button>()) button->OnClick().Add([this] { CloseAd(); });
}

void LocalAdsSdk::InitializeSdk() {
    // A real SDK answers later; one frame is enough to keep callers honest about it.
    StartRoutine([](LocalAdsSdk* sdk) -> Routine {
        // The object comes in as a parameter, which the coroutine frame copies; a capture would
        // die with the temporary lambda before the routine resumes.
        co_await wait::NextFrame{};
        // Set before the callback, so that the callback can already call LoadAd or ShowBanner.
        sdk->_initialized = true;
        if (sdk->_onInitialized) sdk->_onInitialized();
    }(this));
}

void LocalAdsSdk::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
    UnitOf(format).callbacks = std::move(callbacks);
}

bool LocalAdsSdk::IsAdReady(AdFormat format, const std::string& /*unit*/) const {
    return UnitOf(format).ready;
}

AdInfo LocalAdsSdk::Impression(AdFormat format, const std::string& unit) const {
    // Filled by position, so the order must follow AdInfo's fields; the empty fifth value is
    // Placement.
    return {unit,
            FormatNames[static_cast<int>(format)],
            _def.settings.impressionNetwork,
            _def.settings.impressionNetworkPlacement,
            "",
            _def.settings.impressionRevenue};
}

void LocalAdsSdk::LoadAd(AdFormat format, const std::string& unit) {
    Unit& u = UnitOf(format);
    // An ignored request gets no callback of its own. If a load is already running, that load's
    // answer serves both callers.
    if (!_initialized || u.loading || u.ready) return;
    u.loading = true;
    StartRoutine(Load(format, unit));
}

// Takes the unit by value because the routine outlives the caller's string.
Routine LocalAdsSdk::Load(AdFormat format, std::string unit) {
    co_await wait::RealSeconds{_def.settings.loadSeconds};
    Unit& u = UnitOf(format);
    // Cleared before the callbacks, so that an OnAdLoadFailed handler can ask for another load at
    // once.
    u.loading = false;
    AdsStandInSettings& s = _def.settings;
    // A reference, so each ordered failure is used up: with rewardedLoadFailures at 2, two loads
    // fail and the third is decided by rewardedReady. Being offline is tested first and leaves the
    // counter alone.
    int& failuresLeft = format == AdFormat::Rewarded ? s.rewardedLoadFailures : s.interstitialLoadFailures;
    const bool fills = format == AdFormat::Rewarded ? s.rewardedReady : s.interstitialReady;
    std::optional<AdError> error;
    if (!_def.networkReachable)
        error = AdError{-1009, "No network connection"};
    else if (failuresLeft > 0) {
        --failuresLeft;
        error = AdError{204, "No fill"};
    } else if (!fills)
        error = AdError{204, "No fill"};
    // A copy, so a handler that calls SetCallbacks does not destroy the function it is running in.
    const AdCallbacks callbacks = u.callbacks;
    if (error) {
        if (callbacks.OnAdLoadFailed) callbacks.OnAdLoadFailed(unit, *error);
        co_return;
    }
    // Set before OnAdLoaded, so that its handler can show the ad straight away.
    u.ready = true;
    if (callbacks.OnAdLoaded) callbacks.OnAdLoaded(unit, Impression(format, unit));
}

void LocalAdsSdk::ShowAd(AdFormat format, const std::string& unit) {
    Unit& u = UnitOf(format);
    const AdCallbacks callbacks = u.callbacks;
    const AdInfo info = Impression(format, unit);
    int& failuresLeft = format == AdFormat::Rewarded ? _def.settings.rewardedDisplayFailures
                                                     : _def.settings.interstitialDisplayFailures;
    std::optional<AdError> error;
    // This refusal changes nothing: an ad that is ready while another plays stays ready. An
    // ordered display failure, by contrast, uses the ad up, and a new LoadAd is needed.
    if (!u.ready || _playing)
        error = AdError{-24, "Ad not ready"};
    else if (failuresLeft > 0) {
        --failuresLeft;
        u.ready = false;
        error = AdError{-23, "Failed to display the ad"};
    }
    if (error) {
        if (callbacks.OnAdDisplayFailed) callbacks.OnAdDisplayFailed(unit, *error, info);
        return;
    }
    // Spent as soon as it starts, so the next ad of this format can load while this one plays.
    u.ready = false;
    _playing = format;
    // Remembered together with _playing because CloseAd has no arguments to tell it what to end.
    _playingUnit = unit;
    const bool rewarded = format == AdFormat::Rewarded;
    SetText(GetScene(), _def._textTitle, rewarded ? N_("Reward Video") : N_("Advertisement"));
    SetText(GetScene(), _def._textNote,
            rewarded ? N_("Your reward arrives in") : N_("The game continues in"));
    SetActive(_def._panel, true);
    _playRoutine = StartRoutine(Play(format, unit));
    if (callbacks.OnAdDisplayed) callbacks.OnAdDisplayed(unit, info);
    // The pointer is to a local, so the handler may use it only during the call.
    if (callbacks.OnAdRevenuePaid) callbacks.OnAdRevenuePaid(unit, &info);
}

Routine LocalAdsSdk::Play(AdFormat format, std::string unit) {
    const float length =
        format == AdFormat::Rewarded ? _def.settings.rewardSeconds : _def.settings.interstitialSeconds;
    // Measured on the unscaled clock, so slowing or pausing game time does not hold up the
    // advertisement.
    const double end = GetTime().UnscaledNow() + length;
    ShowCountdown(length);
    while (GetTime().UnscaledNow() < end) {
        co_await wait::NextFrame{};
        ShowCountdown(static_cast<float>(end - GetTime().UnscaledNow()));
    }
    if (format != AdFormat::Rewarded) {
        Hide(format, unit);
        co_return;
    }
    const auto reward = UnitOf(format).callbacks.OnAdReceivedReward;
    const AdInfo info = Impression(format, unit);
    // The setting picks the order: OnAdHidden before the reward, or after it. Callers must cope
    // with both. When the reward comes first, _playing is still set, so a ShowAd from its handler
    // is refused.
    if (_def.settings.rewardAfterClose) Hide(format, unit);
    if (reward) reward(unit, info);
    if (!_def.settings.rewardAfterClose) Hide(format, unit);
}

void LocalAdsSdk::SetFill(AdFormat format, bool fills) {
    (format == AdFormat::Rewarded ? _def.settings.rewardedReady : _def.settings.interstitialReady) = fills;
    // Also withdraws an ad that is already loaded. A load still waiting reads the new setting when
    // its wait ends.
    if (!fills) UnitOf(format).ready = false;
}

void LocalAdsSdk::CloseAd() {
    if (!_playing) return;
    // Stopped before Hide, or Play would run on and hide the ad a second time. A rewarded ad
    // closed during its countdown therefore pays no reward.
    GetScene().Routines().Stop(_playRoutine);
    Hide(*_playing, _playingUnit);
}

void LocalAdsSdk::Hide(AdFormat format, const std::string& unit) {
    // The panel and _playing are settled before the callback: an OnAdHidden handler may show
    // another ad at once, and nothing after it may undo that.
    SetActive(_def._panel, false);
    _playing.reset();
    const auto hidden = UnitOf(format).callbacks.OnAdHidden;
    if (hidden) hidden(unit, Impression(format, unit));
}

void LocalAdsSdk::ShowCountdown(float secondsLeft) const {
    // Rounds up, so 2.1 seconds left reads 3 and 0 appears only when time is up. Play's last frame
    // can pass a slightly negative rest, which is raised to 0.
    const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    SetText(GetScene(), _def._textCountdown, fmt::format("{}", whole));
    SetText(GetScene(), _def._textUnit, whole == 1 ? N_("second") : N_("seconds"));
}

void LocalAdsSdk::ShowBanner(const std::string& unit) {
    if (!_initialized || _bannerShown) return;
    const AdCallbacks callbacks = UnitOf(AdFormat::Banner).callbacks;
    if (!_def.networkReachable || _def.settings.bannerLoadFailures > 0) {
        // Unlike in Load, an offline attempt uses up an ordered failure too. _bannerShown stays
        // false, so a later call tries again.
        if (_def.settings.bannerLoadFailures > 0) --_def.settings.bannerLoadFailures;
        if (callbacks.OnAdLoadFailed) callbacks.OnAdLoadFailed(unit, {204, "No fill"});
        return;
    }
    _bannerShown = true;
    SetActive(_def._banner, true);
    const AdInfo info = Impression(AdFormat::Banner, unit);
    if (callbacks.OnAdLoaded) callbacks.OnAdLoaded(unit, info);
    if (callbacks.OnAdRevenuePaid) callbacks.OnAdRevenuePaid(unit, &info);
}

void LocalAdsSdk::HideBanner(const std::string& /*unit*/) {
    // Lets the next ShowBanner run in full, reporting a load and revenue again.
    _bannerShown = false;
    SetActive(_def._banner, false);
}

LocalAdsSdk& CreateLocalAdsSdk(Scene& scene, const AdsStandInSettings& settings, bool networkReachable) {
    // Above every other canvas: the advertisement covers the game and swallows its taps.
    Canvas& canvas = CreateCanvas(scene, "AdsManager", CanvasMode::ScreenSpace, 1000);
    Node& root = canvas.GetNode();
    Image& panel =
        CreateImage(root, {RectDef::Fill("AdvertisementPanel"), "", Color::FromRgba8(14, 18, 32, 240)});
    // The card, labels and close button are children of the panel, so switching that one node
    // shows or hides them all.
    Node& p = panel.GetNode();
    CreateImage(
        p, {{"Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 620}, {0, 40}}, "battleui/card_ad"});
    LocalAdsSdkDef def;
    def._textTitle =
        CreateLabel(p, {{"_textTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 90}, {0, 250}},
                        N_("Advertisement"),
                        64,
                        Color::FromRgba8(255, 236, 190)})
            .GetNode()
            .Handle();
    def._textNote =
        CreateLabel(p, {{"_textNote", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 60}, {0, 150}},
                        N_("Your reward arrives in"),
                        44,
                        Color::FromRgba8(214, 222, 240)})
            .GetNode()
            .Handle();
    // The "3" is only a starting text; ShowCountdown replaces it when an ad plays.
    def._textCountdown =
        CreateLabel(p, {{"_textCountdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 220}, {0, -20}},
                        "3",
                        200,
                        Color::White()})
            .GetNode()
            .Handle();
    def._textUnit =
        CreateLabel(p, {{"_textUnit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 60}, {0, -170}},
                        N_("seconds"),
                        44,
                        Color::FromRgba8(214, 222, 240)})
            .GetNode()
            .Handle();
    Image& close = CreateImage(
        p, {{"_closeBtn", {1, 1}, {1, 1}, {0.5f, 0.5f}, {130, 130}, {-90, -300}}, "battleui/button_square"});
    close.GetNode().AddComponent<Button>();
    CreateLabel(close.GetNode(), {RectDef::Fill("Text"), "X", 64, Color::FromRgba8(42, 35, 32)});
    def._closeBtn = close.GetNode().Handle();

    // A child of the root and not of the panel, so it can show while no full-screen ad is up.
    Image& banner = CreateImage(
        root, {{"_banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {}}, "", Color::FromRgba8(30, 36, 58, 235)});
    CreateLabel(banner.GetNode(),
                {RectDef::Fill("Text"), "Advertisement", 44, Color::FromRgba8(214, 222, 240)});
    def._banner = banner.GetNode().Handle();
    def._panel = p.Handle();
    def.settings = settings;
    def.networkReachable = networkReachable;
    // Comes last because the definition is moved into the component, which finds its nodes through
    // these handles.
    return root.AddComponent<LocalAdsSdk>(std::move(def));
}

} // namespace lb
