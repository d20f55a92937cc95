/*
 * Turns a refusal or a success into short tweens on a control, a label and the shared toast.
 * Shakes, flashes and pops are each tracked in their own list, and a new one first settles its
 * predecessor on the same node, so it starts from the resting state. The toast works differently:
 * its old tweens are killed and its look is reset by hand. RefuseTap and CheerTap find the
 * component through the scene's registry.
 */
#include "presentation/TapFeedback.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace lb {

void TapFeedback::Awake() {
    // The authored look, before any fade.
    if (auto* pill = GetScene().GetComponent<Image>(_def._toast)) _pillAlpha = pill->Alpha();
}

void TapFeedback::Refuse(const Refusal& refusal) {
    // Counted before the parts are tried, so a refusal with nothing to show still counts.
    ++_refusals;
    Shake(refusal.control);
    Flash(refusal.price, _def._flashColor);
    if (!refusal.line.empty()) Toast(refusal.line, _def._refusedTextColor);
    if (!_def._refusedSound.empty())
        if (SceneReferences* refs = SceneReferences::Registered(GetScene()))
            refs->PlayOneShotTargetAudio(_def._refusedSound);
}

void TapFeedback::Cheer(const Celebration& celebration) {
    Flash(celebration.label, _def._cheerTextColor);
    // Pop does not check its node, so a missing one is stopped here; Flash makes its own check.
    if (GetScene().Get(celebration.node)) Pop(celebration.node, 0.2f, 0.5f);
    if (!celebration.line.empty()) Toast(celebration.line, _def._cheerTextColor);
}

void TapFeedback::Toast(std::string line, Color color) {
    Scene& scene = GetScene();
    Node* toast = scene.Get(_def._toast);
    if (!toast) return;
    TweenSystem& tweens = TweenSystem::Of(scene);
    // The previous line's fade and hide must go first, or its hide would switch the toast off
    // while this line is up.
    tweens.KillTarget(_def._toast);
    tweens.KillTarget(_def._textToast);
    auto* pill = toast->GetComponent<Image>();
    if (pill) pill->SetAlpha(_pillAlpha);
    if (auto* label = scene.GetComponent<Label>(_def._textToast)) {
        label->SetText(std::move(line));
        label->SetColor(color);
    }
    // A punch cut short can leave the scale away from 1, and the new punch would take that as its
    // rest.
    toast->SetLocalScale({1.0f, 1.0f});
    toast->SetActive(true);
    tweens.PunchScale(_def._toast, {0.08f, 0.08f}, 0, 0.5f, {.duration = 0.25f, .realTime = true});
    const TweenDef fade{.duration = _def._fadeSeconds, .delay = _def._toastSeconds, .realTime = true};
    if (scene.Get(_def._textToast)) tweens.Fade(_def._textToast, 0.0f, fade);
    TweenDef hide = fade;
    hide.target = _def._toast;
    // Holds the handle rather than the node, which may be destroyed before the fade ends.
    hide.onComplete = [&scene, handle = _def._toast] {
        if (Node* n = scene.Get(handle)) n->SetActive(false);
    };
    // Without an Image there is nothing to fade, so an empty tween keeps the time and still runs
    // the hide, after 1.8 + 0.3 = 2.1 seconds by default.
    if (pill)
        tweens.Fade(_def._toast, 0.0f, std::move(hide));
    else
        tweens.FloatFromTo(
            0.0f, 1.0f, [](float) {}, std::move(hide));
}

void TapFeedback::Shake(NodeHandle control) {
    Scene& scene = GetScene();
    if (!scene.Get(control)) return;
    // Must come before the new punch, which returns to the position it starts from: begun in
    // mid-shake, it would leave the control displaced.
    Settle(_shakes, control);
    _shakes.emplace_back(control,
                         TweenSystem::Of(scene).PunchLocalPosition(
                             control, {_def._shakeDistance, 0.0f}, 6, 1.0f,
                             {.duration = _def._shakeSeconds, .ease = Ease::Linear, .realTime = true}));
}

void TapFeedback::Flash(NodeHandle label, Color color) {
    Scene& scene = GetScene();
    auto* graphic = scene.GetComponent<Label>(label);
    if (!graphic) return;
    TweenSystem& tweens = TweenSystem::Of(scene);
    Settle(_flashes, label);
    // The flash takes over the label's own alpha, so a half transparent label does not turn
    // opaque.
    color.a = graphic->GetColor().a;
    // Out and back twice: the yoyo's last play ends on the colour the label had.
    _flashes.emplace_back(
        label,
        tweens.ColourTo(label, color,
                        {.duration = 0.12f, .loops = 4, .loopType = LoopType::Yoyo, .realTime = true}));
    Pop(label, 0.25f, 0.3f);
}

void TapFeedback::Pop(NodeHandle node, float amount, float seconds) {
    // Pops have their own list because a label's colour flash and its scale punch run at the same
    // time, and settling one must not end the other.
    Settle(_pops, node);
    _pops.emplace_back(
        node, TweenSystem::Of(GetScene())
                  .PunchScale(node, {amount, amount}, 1, 0.6f, {.duration = seconds, .realTime = true}));
}

void TapFeedback::Settle(std::vector<std::pair<NodeHandle, TweenHandle>>& kind, NodeHandle target) {
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    // Finished tweens of other targets are swept out on the way, so the list does not grow with
    // every tap.
    std::erase_if(kind, [&](const std::pair<NodeHandle, TweenHandle>& e) {
        if (!tweens.IsPlaying(e.second)) return true;
        if (e.first != target) return false;
        tweens.Kill(e.second, true); // at rest: a punch's start, the yoyo's first colour
        return true;
    });
}

std::string TapFeedback::ShownLine() const {
    const Node* toast = GetScene().Get(_def._toast);
    const auto* label = GetScene().GetComponent<Label>(_def._textToast);
    // A toast that is fading still counts as shown; it stops counting once the hide has made it
    // inactive.
    return toast && toast->ActiveSelf() && label ? label->Text() : std::string();
}

void RefuseTap(Scene& scene, const Refusal& refusal) {
    if (const SceneReferences* refs = SceneReferences::Registered(scene))
        if (auto* feedback = refs->Find<TapFeedback>()) feedback->Refuse(refusal);
}

void CheerTap(Scene& scene, const Celebration& celebration) {
    if (const SceneReferences* refs = SceneReferences::Registered(scene))
        if (auto* feedback = refs->Find<TapFeedback>()) feedback->Cheer(celebration);
}

} // namespace lb
