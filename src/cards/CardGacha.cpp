// The reveal slot, in sections:
//   1. lookups and the turn
//   2. preparing
//   3. the short and the long reveal
//   4. sounds
//   5. the curve and the frame-driven reveal
#include "cards/CardGacha.h"

#include "cards/CardUpgrade.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <numbers>

namespace lb {
namespace {

// Tween callbacks reach the slot again through its node, which may be gone by then.
auto Slot(Scene& scene, NodeHandle node) {
    return [&scene, node] { return scene.GetComponent<CardGacha>(node); };
}

} // namespace

// --- 1. lookups and the turn --------------------------------------------------------------------

NodeHandle CardGacha::Glow(Rarity rarity) const {
    // The order must follow the values of Rarity, since the rarity is used directly as the index.
    const std::array<NodeHandle, RarityCount> glows{_def._spiritCommon, _def._spiritRare, _def._spiritEpic,
                                                    _def._spiritLegendary};
    return glows[static_cast<size_t>(rarity)];
}

void CardGacha::SetTurn(float degrees) {
    // Stored even when the face is missing, because the turn tweens read their current value back
    // through Turn().
    _turn = degrees;
    // Seen edge-on at 90 degrees, from behind (mirrored) past it.
    if (Node* face = GetScene().Get(_def._face))
        face->SetLocalScale({std::cos(degrees * std::numbers::pi_v<float> / 180.0f), 1.0f});
}

// Two kills are needed: the squash, scale and position tweens belong to the body, while the turn
// tweens name the slot's own node as target. The pending sound is left alone here; the short and
// long reveals replace it themselves.
void CardGacha::StopAnimations() {
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    tweens.KillTarget(_def._body);
    tweens.KillTarget(GetNode().Handle());
    StopRoutine(_frameDriven);
}

void CardGacha::OnDisable() {
    StopAnimations();
}

void CardGacha::Awake() {
    // Has to be read before any reveal moves the body, because ResetPose returns the card to this
    // position.
    if (const Node* body = GetScene().Get(_def._body)) _bodyRest = body->LocalPosition();
}

void CardGacha::ResetPose() {
    // Comes first, so that no running tween or routine can overwrite the pose set below. The glow
    // and the badge are not part of the pose; Init resets those.
    StopAnimations();
    if (Node* body = GetScene().Get(_def._body)) {
        body->SetLocalPosition(_bodyRest);
        body->SetLocalScale({1.0f, 1.0f});
    }
    SetTurn(0.0f);
}

// --- 2. preparing -------------------------------------------------------------------------------

void CardGacha::Init(Rarity typeCard, const std::string& icon, int level) {
    Scene& scene = GetScene();
    SetActive(_def._newCardVisual, false);
    if (!icon.empty())
        if (auto* image = scene.GetComponent<Image>(_def._icon)) image->SetSprite(icon);
    _typeRarityCard = typeCard;
    _unlocked = false;
    if (auto* label = scene.GetComponent<Label>(_def._textLevel)) label->SetText(LevelText(level));
    const SceneReferences& refs = SceneReferences::Instance(scene);
    if (const auto* constant = refs.Find<Constant>())
        if (auto* image = scene.GetComponent<Image>(_def._rarityIcon))
            image->SetColor(constant->RarityColor(typeCard));
    // Passes over every glow rather than just the new one, so the glow of an earlier card is
    // switched off as well.
    for (int r = 0; r < RarityCount; ++r)
        SetActive(Glow(static_cast<Rarity>(r)), r == static_cast<int>(typeCard));
}

void CardGacha::ResetInitCard() {
    Init(static_cast<Rarity>(Random::Range(0, 3)), {}, 0);
}

// --- 3. the short and the long reveal -----------------------------------------------------------

void CardGacha::UnlockCardFlourish(bool isNew) {
    // The else branch is reached only with isNew false, so the constant passed there equals the
    // argument.
    if (isNew || _typeRarityCard == Rarity::Legendary)
        UnlockCardLegend(isNew);
    else
        UnlockCardNormal(false);
}

// Swaps what is visible while the card can hardly be seen: the short reveal calls it near edge-on,
// the long one when the card has shrunk to nothing.
void CardGacha::TurnedAway(bool isNew) {
    if (isNew) SetActive(_def._newCardVisual, true);
    SetActive(Glow(_typeRarityCard), false);
}

// With the default values the card turns away from 0 to 0.18 s and back until 0.36 s, while the
// second squash runs from 0.18 to 0.53 s.
void CardGacha::UnlockCardNormal(bool isNew) {
    ResetPose();
    _unlocked = true;
    _lastReveal = Reveal::Short;
    Scene& scene = GetScene();
    TweenSystem& tweens = TweenSystem::Of(scene);
    const NodeHandle body = _def._body, self = GetNode().Handle();
    const auto slot = Slot(scene, self);
    // The two squashes can overlap on the same scale, so each ends by writing the rest size
    // outright instead of relying on the scale it started from.
    auto restScale = [&scene, body] {
        if (Node* n = scene.Get(body)) n->SetLocalScale({1.0f, 1.0f});
    };
    auto turn = [slot] {
        const CardGacha* s = slot();
        return s ? s->Turn() : 0.0f;
    };
    auto setTurn = [slot](float v) {
        if (CardGacha* s = slot()) s->SetTurn(v);
    };
    tweens.PunchScale(body, {0.3f, 0.3f}, 0, 0.0f,
                      {.duration = 0.4f, .ease = Ease::InBack, .realTime = true, .onComplete = restScale});
    // Stops at 87 degrees, just short of edge-on: the cosine is about 0.05, so a sliver of the
    // face remains and it never shows mirrored.
    tweens.Float(turn, setTurn, 87.0f,
                 {.target = self,
                  .duration = _def._speedUnlockIn,
                  .ease = _def._easeIn,
                  .realTime = true,
                  .onComplete = [slot, isNew] {
                      if (CardGacha* s = slot()) s->TurnedAway(isNew);
                  }});
    tweens.PunchScale(body, {-0.5f, -0.5f}, _def._vibratoPunch, _def._elasticityPunch,
                      {.duration = _def._durationPunch,
                       .delay = _def._delayPunch,
                       .ease = _def._easePunch,
                       .realTime = true,
                       .onComplete = restScale});
    // The delay equals the length of the first turn, so the way back begins as that one ends. The
    // two must change together, or both would drive the turn at once.
    tweens.Float(turn, setTurn, 0.0f,
                 {.target = self,
                  .duration = _def._speedUnlockOut,
                  .delay = _def._speedUnlockIn,
                  .ease = _def._easeOut,
                  .realTime = true});
    // A reveal started again before the earlier sound was due would otherwise play both.
    StopRoutine(_sound);
    _sound = StartRoutine(SoundAfter(0.2f, isNew));
}

// Timeline: rise and spin start at 0.8 s, the spin ends at 2.3 s, the card shrinks until 2.6 s and
// grows back until 2.9 s, when Bob takes over. The delays are absolute, so changing one length
// means moving all later steps.
void CardGacha::UnlockCardLegend(bool isNew) {
    ResetPose();
    _lastReveal = Reveal::Long;
    Scene& scene = GetScene();
    TweenSystem& tweens = TweenSystem::Of(scene);
    const NodeHandle body = _def._body, self = GetNode().Handle();
    const auto slot = Slot(scene, self);
    // The handle is kept because the rise lasts until 3.3 s, past the start of the bob at 2.9 s,
    // and Bob has to end it.
    _rise = tweens.PunchLocalPosition(
        body, {0.0f, 50.0f}, 0, 1.0f,
        {.duration = 2.5f, .delay = 0.8f, .ease = Ease::OutFlash, .realTime = true});
    // Only x is used, carrying the turn in degrees; y stays unused.
    tweens.PunchVector(
        [slot] {
            const CardGacha* s = slot();
            return Vec2{s ? s->Turn() : 0.0f, 0.0f};
        },
        [slot](Vec2 v) {
            if (CardGacha* s = slot()) s->SetTurn(v.x);
        },
        {360.0f, 0.0f}, 1, 1.0f,
        {.target = self, .duration = 1.5f, .delay = 0.8f, .ease = Ease::Linear, .realTime = true});
    // Starts at 0.8 + 1.5 = 2.3 s, as the spin ends. The glow and badge change on completion, at
    // zero size, just before the card grows back.
    tweens.Scale(body, {0.0f, 0.0f},
                 {.duration = 0.3f,
                  .delay = 2.3f,
                  .ease = Ease::InBack,
                  .realTime = true,
                  .onComplete = [slot, isNew] {
                      if (CardGacha* s = slot()) s->TurnedAway(isNew);
                  }});
    tweens.Scale(
        body, {1.0f, 1.0f},
        {.duration = 0.3f, .delay = 2.6f, .ease = Ease::OutBack, .realTime = true, .onComplete = [slot] {
             if (CardGacha* s = slot()) s->Bob();
         }});
    _unlocked = true;
    StopRoutine(_sound);
    _sound = StartRoutine(SoundAfter(2.4f, isNew));
}

void CardGacha::Bob() {
    TweenSystem& tweens = TweenSystem::Of(GetScene());
    // The rise may still be settling; the bob must swing about the resting place.
    tweens.Kill(_rise, true);
    // Loops without end; it stops when StopAnimations kills the body's tweens, on hiding or at the
    // next reveal.
    tweens.PunchLocalPosition(
        _def._body, {0.0f, 40.0f}, 0, 1.0f,
        {.duration = 2.0f, .delay = 0.2f, .ease = Ease::InBack, .loops = -1, .realTime = true});
}

// --- 4. sounds ----------------------------------------------------------------------------------

Routine CardGacha::SoundAfter(float seconds, bool isNew) {
    // Both parameters are taken by value, so they are still valid when the routine resumes after
    // the wait.
    co_await wait::Seconds{seconds};
    if (isNew)
        PlaySoundUnlock();
    else
        PlaySoundUnlockNormal();
}

void CardGacha::PlaySoundUnlock() {
    SceneReferences::Instance(GetScene()).PlayOneShotTargetAudio(_def._unlockCardSound);
}

void CardGacha::PlaySoundUnlockNormal() {
    SceneReferences::Instance(GetScene()).PlayOneShotTargetAudio(_def._unlockCardSoundNormal);
}

// --- 5. the curve and the frame-driven reveal ---------------------------------------------------

void CardGacha::CurveAnimation() {
    Scene& scene = GetScene();
    Node* object = scene.Get(_def._localTransitionPosition);
    if (!object) return;
    const NodeHandle handle = object->Handle();
    // Read before the object is moved at the end of this method, so the path's points are based on
    // its original place.
    const Vec2 p = object->LocalPosition();
    const Vec2 end = p + Vec2{0.0f, -1000.0f};
    TweenSystem::Of(scene).LocalPath(
        handle, {p + Vec2{-1500.0f, -1000.0f}, end},
        {.duration = 1.0f,
         .realTime = true,
         .onStart =
             [&scene, handle] {
                 if (Node* n = scene.Get(handle)) n->SetActive(true);
             },
         .onUpdate =
             [&scene, handle, end] {
                 Node* n = scene.Get(handle);
                 if (!n) return;
                 // Points the object's upper side at the end of the path. With the end straight to
                 // the right the angle is 0, giving a rotation of -90 degrees.
                 const Vec2 d = end - n->LocalPosition();
                 // On arrival there is no direction left, so the last rotation is kept.
                 if (d.x != 0.0f || d.y != 0.0f)
                     n->SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float> - 90.0f);
             }},
        10);
    object->SetLocalPosition(p + Vec2{-1500.0f, -1000.0f});
}

void CardGacha::UnlockCard() {
    // Also stops an earlier frame-driven run before its handle is overwritten below.
    ResetPose();
    _lastReveal = Reveal::FrameDriven;
    _frameDriven = StartRoutine(FrameDrivenReveal());
}

Routine CardGacha::FrameDrivenReveal() {
    Scene& scene = GetScene();
    TweenSystem& tweens = TweenSystem::Of(scene);
    const NodeHandle body = _def._body;
    auto restScale = [&scene, body] {
        if (Node* n = scene.Get(body)) n->SetLocalScale({1.0f, 1.0f});
    };
    _unlocked = true;
    tweens.PunchScale(body, {0.3f, 0.3f}, 0, 0.0f,
                      {.duration = 0.6f, .ease = Ease::InBack, .realTime = true, .onComplete = restScale});
    // Here t is the fraction of a quarter turn and _speedUnlockIn a rate, not the duration it is
    // in UnlockCardNormal: at 0.18 this takes about 5.6 s instead of 0.18 s.
    for (float t = 0.0f; t < 1.0f;) {
        // The clamp makes the last step land exactly on 90 degrees, whatever the frame length.
        t = std::min(1.0f, t + GetTime().DeltaTime() * _def._speedUnlockIn);
        SetTurn(90.0f * t);
        co_await wait::NextFrame{};
    }
    // The face has no width at this point, so the glow goes while the card is edge-on; the card
    // then stays that way for 0.3 s.
    SetActive(Glow(_typeRarityCard), false);
    co_await wait::Seconds{0.3f};
    tweens.PunchScale(body, {1.0f, 1.0f}, 1, 0.2f,
                      {.duration = 0.6f, .ease = Ease::OutBack, .realTime = true, .onComplete = restScale});
    // Runs t back from 1 to 0, so the turn continues from 90 degrees without a jump and ends at
    // exactly 0.
    for (float t = 1.0f; t > 0.0f;) {
        t = std::max(0.0f, t - GetTime().DeltaTime() * _def._speedUnlockOut);
        SetTurn(90.0f * t);
        co_await wait::NextFrame{};
    }
}

} // namespace lb
