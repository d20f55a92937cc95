/*
 * Plays the launch overlay as a chain in which each step starts the next: Start records the
 * launch, Load fills the bar, the full bar is punched, and HideAfterPunch hides the node and
 * decides on the rating prompt. The bouncing dots run beside that chain, with Update starting a
 * new wave whenever all three have landed. The fill and dot tweens carry this node as their
 * target, so a single KillTarget ends them.
 */
#include "screens/LoadingGame.h"
#include "platform/files/Catalogue.h"

#include "platform/files/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/IRatePrompt.h"
#include "screens/TutorialManager.h"

#include <fmt/format.h>

#include <cmath>

namespace lb {

std::string LoadingGame::LoadingText(const std::array<float, 3>& offsets) {
    // Two decimals, a value exactly halfway going to the even neighbour, in plain decimal form.
    auto em = [](float v) {
        // 0.35f widens to slightly less than 0.35; times 100 it rounds to 35, so the tag gets 0.35
        // and not a long tail of digits.
        return fmt::format("{}", std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
    };
    return fmt::format("{}<voffset={}em>.<voffset={}em>.<voffset={}em>.", Tr("Loading"), em(offsets[0]),
                       em(offsets[1]), em(offsets[2]));
}

std::string LoadingGame::PercentText(float fill) {
    // Rounds to the nearest whole number, so a fill of 0.996 already reads 100% just before the
    // bar is full.
    return fmt::format("{}%", std::lround(static_cast<double>(fill) * 100.0));
}

void LoadingGame::Start() {
    Prefs& prefs = GetScene().GetPrefs();
    const std::string key(SessionKey);
    // A missing key becomes 1 and an existing one 2, whatever it held. HideAfterPunch reads it
    // back to recognise the first launch.
    prefs.SetInt(key, prefs.HasKey(key) ? 2 : 1);
    StartRoutine(Load());
}

Routine LoadingGame::Load() {
    co_await wait::EndOfFrame{};
    _loopDot = {};
    _offset = {};
    StartDotWave();
    SetFill(0.0f);
    TweenSystem::Of(GetScene())
        .FloatFromTo(0.0f, 1.0f, [this](float fill) { SetFill(fill); },
                     {.target = GetNode().Handle(),
                      .duration = FillSeconds,
                      .ease = Ease::Linear,
                      .realTime = true,
                      .onComplete = [this] {
                          // The hiding hangs on the punch's completion, so nominally 6 + 0.6 + 0.3
                          // = 6.9 seconds pass from the start of the fill until the overlay goes.
                          const NodeHandle bar = _def.bar ? _def.bar : _def._fill;
                          TweenSystem::Of(GetScene())
                              .PunchScale(bar, {0.3f, 0.3f}, 1, 0.1f,
                                          {.duration = PunchSeconds,
                                           .onComplete = [this] { StartRoutine(HideAfterPunch()); }});
                      }});
}

Routine LoadingGame::HideAfterPunch() {
    co_await wait::RealSeconds{HideDelaySeconds};
    Prefs& prefs = GetScene().GetPrefs();
    const bool firstLaunch = prefs.GetInt(std::string(SessionKey), 0) == 1;
    const bool rated = prefs.GetInt(std::string(TutorialManager::RatedKey), 0) == 1;
    Scene& scene = GetScene();
    const NodeHandle rateGame = _def.RateGame;
    // The dot wave has no end of its own, so its tweens are stopped here. No co_await follows the
    // deactivation: the rest runs in the same step and needs no resuming on an inactive node.
    TweenSystem::Of(scene).KillTarget(GetNode().Handle());
    GetNode().SetActive(false);
    // A session value of 1 skips the prompt; with 2 it opens unless the rated key holds 1, and a
    // missing rated key counts as not rated.
    if (firstLaunch || rated) co_return;
    if (Node* node = scene.Get(rateGame))
        if (auto* prompt = node->GetComponent<IRatePrompt>()) prompt->OpenPopUp();
}

void LoadingGame::SetFill(float fill) const {
    if (Node* node = GetScene().Get(_def._fill))
        if (auto* image = node->GetComponent<Image>()) image->SetFillAmount(fill);
    if (Node* node = GetScene().Get(_def._textPercent))
        if (auto* label = node->GetComponent<Label>()) label->SetText(PercentText(fill));
}

void LoadingGame::WriteText() const {
    if (Node* node = GetScene().Get(_def._textLoading))
        if (auto* label = node->GetComponent<Label>()) label->SetText(LoadingText(_offset));
}

// With the default 0.22 s per half jump the dots land 0.44, 0.64 and 0.84 s after the call. The
// second dot leaves at 0.2 s, before the first has reached its top, so the jumps overlap.
void LoadingGame::StartDotWave() {
    _waving = true;
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    for (size_t i = 0; i < _offset.size(); ++i) {
        // Up, then down again; the dot has landed when both halves are done.
        tweens.FloatFromTo(0.0f, _def._heightOffset,
                           [this, i](float v) {
                               _offset[i] = v;
                               WriteText();
                           },
                           {.target = GetNode().Handle(),
                            .duration = _def._timeJump,
                            .delay = DotDelays[i],
                            .ease = Ease::Linear,
                            .onComplete = [this, i] {
                                TweenSystem::Of(GetScene())
                                    .FloatFromTo(_def._heightOffset, 0.0f,
                                                 [this, i](float v) {
                                                     _offset[i] = v;
                                                     WriteText();
                                                 },
                                                 {.target = GetNode().Handle(),
                                                  .duration = _def._timeJump,
                                                  .ease = Ease::Linear,
                                                  .onComplete = [this, i] { _loopDot[i] = true; }});
                            }});
    }
}

void LoadingGame::Update() {
    // The flags must be cleared before the new wave starts; left set, they would make the next
    // Update start another wave on top of this one.
    if (!_waving || !(_loopDot[0] && _loopDot[1] && _loopDot[2])) return;
    _loopDot = {};
    _offset = {};
    StartDotWave();
}

} // namespace lb
