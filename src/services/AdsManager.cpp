#include "services/AdsManager.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <fmt/format.h>

#include <cmath>

namespace lb {

void AdsManager::Awake() {
    if (!instance) instance = this;
    SetPanel(false, 0.0f);
}

void AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardVideo(std::function<void()> actionDone, std::string position) {
    rewardAdsPosition = std::move(position);
    AdsManager* ads = instance;
    if (!ads || !ads->IsActiveAndEnabled()) return;
    if (!ads->_def._rewardedReady) {
        Log::Info("RewardedVideoAdNotReady");
        return;
    }
    // A second request while one plays would pay twice for one viewing.
    if (ads->_showing) return;
    ads->StartRoutine(ads->PlayRewarded(std::move(actionDone)));
}

Routine AdsManager::PlayRewarded(std::function<void()> actionDone) {
    _showing = true;
    const double end = GetTime().UnscaledNow() + _def._rewardSeconds;
    SetPanel(true, _def._rewardSeconds);
    while (GetTime().UnscaledNow() < end) {
        co_await wait::NextFrame{};
        SetPanel(true, static_cast<float>(end - GetTime().UnscaledNow()));
    }
    SetPanel(false, 0.0f);
    _showing = false;
    Log::Info("RewardedVideoAdRewardedEvent_{}", rewardAdsPosition);
    if (actionDone) actionDone();
}

void AdsManager::SetPanel(bool visible, float secondsLeft) const {
    if (Node* panel = GetScene().Get(_def._panel)) panel->SetActive(visible);
    if (!visible) return;
    const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    if (Node* text = GetScene().Get(_def._textCountdown))
        if (auto* label = text->GetComponent<Label>()) label->SetText(fmt::format("{}", whole));
    if (Node* text = GetScene().Get(_def._textCountdownUnit))
        if (auto* label = text->GetComponent<Label>()) label->SetText(whole == 1 ? "second" : "seconds");
}

AdsManager& CreateAdsManager(Scene& scene, float rewardSeconds) {
    // Above every other canvas: the advertisement covers the game and swallows its taps.
    Canvas& canvas = CreateCanvas(scene, "AdsManager", CanvasMode::ScreenSpace, 1000);
    Node& root = canvas.GetNode();
    Image& panel =
        CreateImage(root, {RectDef::Fill("AdvertisementPanel"), "", Color::FromRgba8(14, 18, 32, 240)});
    Node& p = panel.GetNode();
    CreateImage(
        p, {{"Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 620}, {0, 40}}, "battleui/card_ad"});
    CreateLabel(p, {{"Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 90}, {0, 250}},
                    "Advertisement",
                    72,
                    Color::FromRgba8(255, 236, 190)});
    CreateLabel(p, {{"Note", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 60}, {0, 150}},
                    "Your reward arrives in",
                    44,
                    Color::FromRgba8(214, 222, 240)});
    Label& countdown =
        CreateLabel(p, {{"_textCountdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 220}, {0, -20}},
                        "3",
                        200,
                        Color::White()});
    Label& unit = CreateLabel(p, {{"Unit", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 60}, {0, -170}},
                                  "seconds",
                                  44,
                                  Color::FromRgba8(214, 222, 240)});
    AdsManagerDef def;
    def._panel = p.Handle();
    def._textCountdown = countdown.GetNode().Handle();
    def._textCountdownUnit = unit.GetNode().Handle();
    def._rewardSeconds = rewardSeconds;
    return root.AddComponent<AdsManager>(def);
}

} // namespace lb
