/*
 * Puts a short dip between a button's click and its action, and recolours the button by its state.
 * A wired click starts the dip when the node has an animation; the tweened and the frame-stepped
 * dip share one playing flag, and both end in the same step that runs the action. The colours are
 * read from the scene's Constant at the time of painting, and without one the state colours are
 * left unpainted.
 */
#include "presentation/ButtonAnimation.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <array>

namespace lb {
namespace {

// Member pointers let the table be constant while the colours are read from the live Constant.
// Index 1 gives SecondUnitColor for the outer image and SecondUnitInnerColor for the inner one.
struct SlotColors {
    Color ConstantColors::*outer;
    Color ConstantColors::*inner;
};
constexpr std::array<SlotColors, 3> UnitSlotColors{{
    {&ConstantColors::FirstUnitColor, &ConstantColors::FirstUnitInnerColor},
    {&ConstantColors::SecondUnitColor, &ConstantColors::SecondUnitInnerColor},
    {&ConstantColors::ThirdUnitColor, &ConstantColors::ThirdUnitInnerColor},
}};

const Constant* Colors(Scene& scene) {
    SceneReferences& refs = SceneReferences::Instance(scene);
    return refs.Find<Constant>();
}

} // namespace

void WireButton(Scene& scene, NodeHandle button, bool pressAnimation, std::function<void()> action,
                InterfaceSound sound) {
    auto* b = scene.GetComponent<Button>(button);
    if (!b) return;
    // The animation is looked up at each click, not at wiring. The scene is held by reference and
    // must outlive the button's clicks. Wiring the same button twice adds a second action rather
    // than replacing the first.
    b->OnClick().Add([&scene, button, pressAnimation, sound, action = std::move(action)] {
        auto* animation = pressAnimation ? scene.GetComponent<ButtonAnimation>(button) : nullptr;
        if (animation) {
            animation->PlayAnimation(action);
            return;
        }
        // Without registered references the click is silent, but the action still runs.
        if (SceneReferences* refs = SceneReferences::Registered(scene)) refs->PlayInterfaceSound(sound);
        action();
    });
}

void ButtonAnimation::Awake() {
    // The rest position for the frame-stepped dip, read once: a button moved later would be put
    // back here by that dip.
    _cacheOffset = GetNode().LocalPosition();
    _playingAnimation = false;
}

void ButtonAnimation::PlayAnimation(std::function<void()> callback) {
    // A press during the dip is dropped together with its callback, not queued.
    if (_playingAnimation) return;
    SceneReferences::Instance(GetScene()).PlayButtonClickSoundTapDown();
    _playingAnimation = true;
    TweenDef def{
        .duration = PressSeconds,
        .realTime = true,
        // The inner part may outlive the button: finish only while the button lives.
        .onComplete = [this, scene = &GetScene(), self = GetNode().Handle(), callback = std::move(callback)] {
            // The handle is checked before `this` is touched; if the button is gone, the callback
            // is not run.
            if (scene->Get(self)) Finish(callback);
        }};
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    if (GetScene().Get(_def._rect)) {
        def.target = _def._rect;
        tweens.PunchLocalPosition(_def._rect, {0.0f, _def._originalOffset}, 0, 1.0f, std::move(def));
    } else {
        // Without an inner part the action still waits for the dip, so presses behave the same.
        def.target = GetNode().Handle();
        // The empty setter makes this tween a plain timer of PressSeconds.
        tweens.FloatFromTo(
            0.0f, 1.0f, [](float) {}, std::move(def));
    }
}

void ButtonAnimation::Finish(const std::function<void()>& callback) {
    // The flag is cleared after the callback, so a press started from inside it is still ignored.
    if (callback) callback();
    _playingAnimation = false;
}

void ButtonAnimation::IEPlayAnimation(std::function<void()> callback) {
    if (_playingAnimation) return;
    SceneReferences::Instance(GetScene()).PlayButtonClickSoundTapDown();
    _playingAnimation = true;
    StartRoutine(FrameSteppedDip(std::move(callback)));
}

// Moves the button's own node down and back in two legs, each lasting 1 / _animationSpeed seconds.
// At speed 6 and 60 frames a second t grows by 0.1 a frame, so a leg takes about ten frames. The
// speed must be above zero, or the first leg never ends.
Routine ButtonAnimation::FrameSteppedDip(std::function<void()> callback) {
    const Vec2 rest = _cacheOffset;
    const Vec2 dipped = rest + Vec2{0.0f, _def._originalOffset};
    for (int leg = 0; leg < 2; ++leg) {
        const Vec2 from = leg == 0 ? rest : dipped;
        const Vec2 to = leg == 0 ? dipped : rest;
        for (float t = 0.0f; t < 1.0f;) {
            co_await wait::NextFrame{};
            t += GetTime().UnscaledDeltaTime() * _def._animationSpeed;
            // The clamp makes each leg land exactly on its end point when t overshoots, say at
            // 1.05.
            GetNode().SetLocalPosition(Vec2::Lerp(from, to, math::Clamp01(t)));
        }
        if (leg == 0) SceneReferences::Instance(GetScene()).PlayButtonClickSoundTapUp();
    }
    Finish(callback);
}

void ButtonAnimation::Paint(Color outer, Color inner) {
    if (auto* image = GetNode().GetComponent<Image>()) image->SetColor(outer);
    if (Node* rect = GetScene().Get(_def._rect))
        if (auto* image = rect->GetComponent<Image>()) image->SetColor(inner);
}

void ButtonAnimation::ShowSpent(bool spent) {
    // A repeated call must stop here: a second `true` would save the grey as the colours to
    // restore.
    if (spent == _spent) return;
    const Constant* c = Colors(GetScene());
    auto* outer = GetNode().GetComponent<Image>();
    Node* rect = GetScene().Get(_def._rect);
    auto* inner = rect ? rect->GetComponent<Image>() : nullptr;
    _spent = spent;
    if (spent) {
        if (outer) _restOuter = outer->GetColor();
        if (inner) _restInner = inner->GetColor();
        if (c) Paint(c->NotAbleBuyEntityColor, c->NotAbleInnerBuyEntityColor);
    } else {
        // Restores the saved colours, so anything painted while the button was spent is lost.
        Paint(_restOuter, _restInner);
    }
}

void ButtonAnimation::AbleClickUpgrade(bool able) {
    const Constant* c = Colors(GetScene());
    if (!c) return;
    if (able)
        Paint(c->AbleBuyEntityColor, c->AbleInnerBuyEntityColor);
    else
        Paint(c->NotAbleBuyEntityColor, c->NotAbleInnerBuyEntityColor);
}

void ButtonAnimation::AbleClickBuyUnit(int index, bool able) {
    if (index < 0 || index >= static_cast<int>(UnitSlotColors.size())) return;
    // Stored before the colours are looked up, so GetAbleClick is right even when nothing can be
    // painted.
    _isAbleClick = able;
    Node* fadeIcon = GetScene().Get(_def._fadeIcon);
    if (fadeIcon) fadeIcon->SetActive(!able);
    if (able) {
        // A punch started mid-punch would rest at the enlarged scale: settle the previous one first.
        TweenSystem& tweens = TweenSystem::Of(GetScene());
        tweens.Kill(_scalePunch, true);
        _scalePunch = tweens.PunchScale(GetNode().Handle(), {0.3f, 0.3f}, 0, 0.4f,
                                        {.duration = 0.35f, .realTime = true});
    }
    const Constant* c = Colors(GetScene());
    if (!c) return;
    if (able)
        Paint(c->*UnitSlotColors[index].outer, c->*UnitSlotColors[index].inner);
    else
        Paint(c->HideUnitColor, c->HideUnitInnerColor);
}

} // namespace lb
