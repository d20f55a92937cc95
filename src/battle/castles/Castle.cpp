/*
 * Runs a castle's health from reset to collapse and dresses the castle in the look of its age.
 * Reset sets the health, ApplyDamage lowers it and moves the fast bar at once, and GameUpdate lets
 * the slow bar follow, then reports the end to the world when the health is used up.
 * PlayAnimationDestroy and RestoreCastle are a pair that share the saved position of the visual.
 * Scene nodes are held as handles and looked up on each use, so a part that is gone is skipped.
 */
#include "battle/castles/Castle.h"

#include "battle/castles/CastleVisualData.h"
#include "battle/core/BattleWorld.h"
#include "battle/core/CanvasWorldSpace.h"
#include "battle/core/StatCastleAndFood.h"
#include "battle/units/TargetPoint.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/DataGame.h"

#include <bit>
#include <cmath>

namespace lb {

namespace {

// Null both for a node that is no longer live and for a missing component, so callers need a
// single test.
template <typename T> T* On(Scene& scene, NodeHandle handle) {
    Node* node = LiveNode(scene, handle);
    return node ? node->GetComponent<T>() : nullptr;
}

void SetLiveActive(Scene& scene, NodeHandle handle, bool active) {
    if (Node* node = LiveNode(scene, handle)) node->SetActive(active);
}

} // namespace

void Castle::Start() {
    Rebind();
    if (Node* model = LiveNode(GetScene(), _model)) _cacheScale = model->LocalScale();
    // Cleared first so that a second Start does not append. A missing renderer still adds white,
    // which keeps each cached color at the same index as its entry in _visual.
    _colorVisualCache.clear();
    for (const auto& ref : _visual) {
        const SpriteRenderer* s = ref.Get();
        _colorVisualCache.push_back(s ? s->GetColor() : Color::White());
    }
    StartRoutine(FirstFrame());
}

Routine Castle::FirstFrame() {
    co_await wait::EndOfFrame{};
    Scene& scene = GetScene();
    // The registered canvas is tried first; the search through the scene is the fallback.
    CanvasWorldSpace* canvas = CanvasWorldSpace::Registered(scene);
    if (!canvas) canvas = FindComponentInScene<CanvasWorldSpace>(scene);
    Node* placeholder = LiveNode(scene, _castle._healthPlaceholder);
    if (canvas && placeholder) placeholder->SetParent(&canvas->GetNode(), true);
}

void Castle::Reset(bool active) {
    Scene& scene = GetScene();
    SetLiveActive(scene, _castle._healthPlaceholder, active);
    float health = 0.0f;
    const DataGame* data = _world ? _world->Data() : nullptr;
    if (_castle._typeCastle == TypeCastle::EnemyCastle) {
        // Without game data this counts as battle 1 of timeline 0, which gives 500.
        const int n = data ? data->CurrentBattle : 1;
        const int t = data ? data->CurrentTimeline : 0;
        // Triples with each battle: battle 3 has 500 * 9 = 4500. Timelines 0 and 1 add nothing,
        // since 1.2 to the power 0 is 1; in timeline 2 the same battle has 5400.
        health = 500.0f * std::pow(3.0f, static_cast<float>(n - 1));
        if (t != 0) health *= std::pow(1.2f, static_cast<float>(t - 1));
    } else {
        const StatCastleAndFood stats = _world ? _world->Stats() : StatCastleAndFood{};
        health = stats.CurrentHealth * stats.StrongholdHealth;
    }
    // Both are set together because ApplyDamage fills the bar with _health / maxHealth, and both
    // bars start full to match.
    _health = maxHealth = health;
    if (Image* fast = On<Image>(scene, _castle._sliderHealth)) fast->SetFillAmount(1.0f);
    if (Image* slow = On<Image>(scene, _castle._sliderHealthSlow)) slow->SetFillAmount(1.0f);
}

bool Castle::GameUpdate() {
    Scene& scene = GetScene();
    // The text is formatted only when the number shown changes (bit for bit: -0 shows as "-0").
    if (const auto shown = std::bit_cast<uint32_t>(std::floor(_health));
        !_healthShown || *_healthShown != shown)
        if (Label* text = On<Label>(scene, _castle._textHealth)) {
            text->SetText(Constant::ConvertNumber(std::floor(_health)));
            _healthShown = shown;
            if (Node* plate = scene.Get(_castle._textHealthPlate)) plate->SetActive(true);
        }
    Image* fast = On<Image>(scene, _castle._sliderHealth);
    Image* slow = On<Image>(scene, _castle._sliderHealthSlow);
    // Drains at _speedHealthDown per second until it reaches the fast bar: at 0.5, a gap of 0.2
    // closes in about 0.4 s.
    if (fast && slow && slow->FillAmount() > fast->FillAmount())
        slow->SetFillAmount(slow->FillAmount() - GetTime().DeltaTime() * _castle._speedHealthDown);
    // Runs on every call made while the health is at or below 0. The world is told first, then the
    // collapse starts.
    if (_health <= 0.0f) {
        if (!_castle._castleDestroySound.empty())
            if (auto* audio = scene.GetSystem<AudioPlayer>())
                audio->PlayOneShot(AudioSource::Gameplay, _castle._castleDestroySound);
        if (_world && _world->InDungeonBattle())
            _world->DoneGameDungeon(true);
        else if (_world)
            _world->DoneGame(_castle._typeCastle);
        PlayAnimationDestroy();
    }
    return true;
}

void Castle::ApplyDamage(float damage, Entity* source) {
    // A hit whose source is gone or already dead is dropped entirely: no flash, no damage and no
    // coins.
    if (!source || source->Health() <= 0.0f) return;
    SceneReferences* refs = _world ? _world->References() : nullptr;
    const Constant* constant = refs ? refs->Find<Constant>() : nullptr;
    FlashHit(constant ? constant->GreyColor : Color{0.5f, 0.5f, 0.5f, 1}, 1.02f);
    _health -= damage;
    SetValue(_health / maxHealth);
    // Only the enemy castle drops coins.
    if (_castle._typeCastle != TypeCastle::EnemyCastle || !_world) return;
    // Every hit pays what it took.
    _world->SpawnCoinFall(GetModelPosition(), damage, [](Vec2 at) -> Vec2 {
        // Shifts the landing point one unit towards x = 0, give or take one: from x = 2 it lands
        // between 0 and 2. The height ignores at.y and lies in a band around 1.1 or -1.1.
        const float tx = (at.x > 0.0f ? -1.0f : 1.0f) + at.x + Random::Range(-1.0f, 1.0f);
        const float side = Random::Range(0.0f, 1.0f) > 0.5f ? 1.1f : -1.1f;
        const float ty = side + Random::Range(-0.2f, 0.2f);
        return {tx, ty};
    });
}

TargetPoint* Castle::GetTargetPoint() {
    // A fallen castle offers no target, even though the point itself still exists.
    if (_health <= 0.0f) return nullptr;
    if (TargetPoint* p = _ownTargetPoint.Get()) return p;
    // Looked up on first need and then kept, so later calls return above without searching.
    BindOwnTargetPoint(GetNode().GetComponentInChildren<TargetPoint>(true));
    return _ownTargetPoint.Get();
}

void Castle::SetValue(float value) {
    if (Image* fast = On<Image>(GetScene(), _castle._sliderHealth)) fast->SetFillAmount(value);
}

void Castle::DoneGame() {
    SetLiveActive(GetScene(), _castle._healthPlaceholder, false);
}

void Castle::PlayAnimationDestroy() {
    Scene& scene = GetScene();
    if (Node* dust = LiveNode(scene, _castle._dustDestroy)) {
        dust->SetActive(true);
        if (auto* burst = dust->GetComponent<ParticleBurst>()) burst->Play();
    }
    Node* visual = LiveNode(scene, _castle._visualTransform);
    // Saved before the tween below moves the visual; RestoreCastle puts it back here.
    if (visual) _cacheLocalPositonVisual = visual->LocalPosition();
    // Reversed together with switching the mask off; RestoreCastle undoes both.
    if (auto* back = On<SpriteRenderer>(scene, _castle._backgroundVisual))
        back->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    SetLiveActive(scene, _castle._maskInCastle, false);
    if (visual)
        TweenSystem::Of(scene).LocalMoveY(visual->Handle(), visual->LocalPosition().y - 7.0f,
                                          {.duration = 2.0f});
}

void Castle::RestoreCastle() {
    Scene& scene = GetScene();
    Node* visual = LiveNode(scene, _castle._visualTransform);
    // The tween has to be stopped before the position is restored, or one still running would go
    // on moving the visual down.
    if (visual) TweenSystem::Of(scene).KillTarget(visual->Handle());
    if (auto* back = On<SpriteRenderer>(scene, _castle._backgroundVisual))
        back->SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    SetLiveActive(scene, _castle._maskInCastle, true);
    if (visual) visual->SetLocalPosition(_cacheLocalPositonVisual);
}

void Castle::UpdateVisual(const CastleVisualData& data) {
    Scene& scene = GetScene();
    // The look may live in another scene. Handles from `data` must be resolved in `from` and the
    // castle's own in `scene`; mixed up, they would not find the intended nodes.
    Scene& from = data.GetScene();
    // Returns the target only when both nodes are live, so a non-null result also means the source
    // exists.
    auto copyPosition = [&](NodeHandle to, NodeHandle source) -> Node* {
        Node* dst = LiveNode(scene, to);
        const Node* src = LiveNode(from, source);
        if (dst && src) dst->SetLocalPosition(src->LocalPosition());
        return dst && src ? dst : nullptr;
    };
    if (copyPosition(_castle._spriteInCastleMask, data.SpriteMask)) {
        auto* dst = On<SpriteMask>(scene, _castle._spriteInCastleMask);
        const auto* src = On<SpriteMask>(from, data.SpriteMask);
        if (dst && src) dst->SetSize(src->Size());
    }
    const std::pair<NodeHandle, NodeHandle> sprites[] = {{_castle._background, data.Background},
                                                         {_castle._foreground, data.Foreground}};
    for (const auto& [to, source] : sprites) {
        if (!copyPosition(to, source)) continue;
        auto* dst = On<SpriteRenderer>(scene, to);
        const auto* src = On<SpriteRenderer>(from, source);
        if (dst && src) {
            dst->SetSprite(src->Sprite());
            dst->SetSize(src->Size());
        }
    }
    auto* outline = On<PolygonCollider>(scene, _castle._collider);
    const auto* sourceOutline = On<PolygonCollider>(from, data.Collider);
    // Only the first path is copied, and an outline without paths leaves the current collider as
    // it is.
    if (outline && sourceOutline && sourceOutline->PathCount() > 0)
        outline->SetPath(0, sourceOutline->Path(0));
    if (TargetPoint* point = _ownTargetPoint.Get() ? _ownTargetPoint.Get()
                                                   : GetNode().GetComponentInChildren<TargetPoint>(true))
        if (const Node* src = LiveNode(from, data.TargetPoint))
            point->GetNode().SetLocalPosition(src->LocalPosition());
    for (const auto& [to, source] : {std::pair{_castle._colliderWallOne, data.ColliderWallOne},
                                     std::pair{_castle._colliderWallTwo, data.ColliderWallTwo}})
        if (copyPosition(to, source))
            if (auto* wall = On<BoxCollider>(scene, to)) wall->Refresh();
    // The anchor takes a local position, but the placeholder gets the anchor's world position,
    // because FirstFrame may have moved it under the canvas, away from the castle.
    if (Node* anchor = copyPosition(_castle._healthBarLocalTransform, data.HealthBarTransform))
        if (Node* placeholder = LiveNode(scene, _castle._healthPlaceholder))
            placeholder->SetPosition(anchor->Position());
    if (Node* exit = copyPosition(_castle._triggerExitCastle, data.TriggerExitCastle)) {
        // The source needs no null test here: copyPosition returned a node, so it is live. The
        // collider is refreshed after both position and rotation are set.
        exit->SetLocalRotation(LiveNode(from, data.TriggerExitCastle)->LocalRotation());
        if (auto* trigger = exit->GetComponent<Collider>()) trigger->Refresh();
    }
}

} // namespace lb
