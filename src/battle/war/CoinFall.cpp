/*
 * Carries one coin drop from the world into the battle's coin total. Initialize arms the drop, and
 * GameUpdate then moves it along a world arc, drawing each point on the canvas. Near the target,
 * Land switches from stepping to tweens, which set _done at their end. The next GameUpdate sees
 * that flag, plays the sound, pays the value and returns false. _falling and _done together mark
 * the stage, and both are false while the tweens run.
 */
#include "battle/war/CoinFall.h"

#include "battle/core/Arc.h"
#include "battle/core/BattleWorld.h"
#include "battle/core/IBattleScreen.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

namespace lb {

namespace {

void PlaySound(Scene& scene, const std::string& name) {
    if (name.empty()) return;
    if (auto* audio = scene.GetSystem<AudioPlayer>()) audio->PlayOneShot(AudioSource::Gameplay, name);
}

Vec2 CanvasSize(SceneReferences* refs) {
    RectTransform* rect = refs ? refs->Get<RectTransform>(refs->CanvasUI) : nullptr;
    return rect ? rect->Size() : Vec2{1080.0f, 1920.0f};
}

} // namespace

Vec2 CoinFall::ToCanvas(Vec2 world) const {
    const Camera* camera = RenderSystem::MainCamera(GetScene());
    const Vec2 viewport = camera ? camera->WorldToViewportPoint(world) : world;
    return Vec2::Scale(viewport, CanvasSize(_world ? _world->References() : nullptr));
}

void CoinFall::Initialize(Vec2 launchPoint, Vec2 targetPoint, float coinAdding) {
    _falling = true;
    _done = false;
    _coinAdding = coinAdding;
    _cacheWorldPosition = launchPoint;
    _signDirection = launchPoint.x < targetPoint.x ? 1 : -1;
    GetNode().SetPosition(ToCanvas(launchPoint));
    _launchPoint = launchPoint;
    _targetPointPosition = targetPoint;
    PlaySound(GetScene(), _def._coinCollectInit);
}

bool CoinFall::GameUpdate() {
    if (_falling) {
        const float x = Arc::MoveTowards(_cacheWorldPosition.x, _targetPointPosition.x,
                                         _def._speed * GetTime().DeltaTime());
        // The height is computed from x alone, so x is the only thing that advances and the frame
        // rate does not bend the arc.
        const float y =
            Arc::Y(x, _launchPoint.x, _targetPointPosition.x, _launchPoint.y, _targetPointPosition.y, -0.5f);
        _cacheWorldPosition = {x, y};
        // Anchored positions count from the canvas centre here: on a 1080 x 1920 canvas the
        // viewport centre gives (540, 960), and subtracting half the canvas gives (0, 0).
        const Vec2 anchored =
            ToCanvas(_cacheWorldPosition) - CanvasSize(_world ? _world->References() : nullptr) * 0.5f;
        if (auto* rect = GetNode().GetComponent<RectTransform>())
            rect->SetAnchoredPosition(anchored);
        else
            GetNode().SetLocalPosition(anchored);
        if (Vec2::Distance(_cacheWorldPosition, _targetPointPosition) < 0.2f) Land();
        return true;
    }
    if (!_done) return true; // hopping or flying to the counter
    PlaySound(GetScene(), _def._coinCollectedSound);
    if (!_world) return false;
    _world->AddCoinToCollect(_coinAdding);
    SceneReferences* refs = _world->References();
    // Raised after AddCoinToCollect, so a listener that reads the total finds this coin in it.
    if (Constant* constant = refs ? refs->Find<Constant>() : nullptr)
        constant->EventOnEarnCoin.Raise(_coinAdding);
    return false;
}

void CoinFall::Land() {
    _falling = false;
    Node& node = GetNode();
    const Vec2 at = node.Position();
    const NodeHandle self = node.Handle();
    TweenDef hop{.duration = 0.8f, .curve = _def.curve, .realTime = true};
    Scene& scene = GetScene();
    hop.onComplete = [this, &scene, self] {
        // The coin may be destroyed during the hop, so the node is looked up again by handle
        // before any member is touched.
        Node* me = LiveNode(scene, self);
        if (!me) return;
        const IBattleScreen* screen = _world ? _world->BattleScreen() : nullptr;
        // Read when the hop ends; without a screen the coin stays in place and still pays.
        const Vec2 counter = screen ? screen->CoinCollectPlaceHolderPosition() : me->Position();
        TweenSystem::Of(GetScene())
            .Move(self, counter, {.duration = 1.0f, .delay = 0.5f, .realTime = true, .onComplete = [this] {
                                      _done = true;
                                  }});
    };
    TweenSystem::Of(GetScene())
        .Jump(self, {at.x + 60.0f * static_cast<float>(_signDirection), at.y}, 15.0f, 2, hop);
}

} // namespace lb
