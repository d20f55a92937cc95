#include "presentation/CoinCollectAnimation.h"

#include "config/SceneReferences.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "save/DataManager.h"

#include <cmath>
#include <memory>
#include <utility>

namespace lb {
namespace {

// An integer from `first` (inclusive) towards `second` (exclusive), whichever is larger.
int RangeFromTo(int first, int second) {
    // Range needs its smaller bound first. For icon 0 the call (100, -250) takes the other path
    // and gives 100 down to -249; from icon 12 on, -250 + 30 * 12 = 110 exceeds 100 and this path
    // is taken.
    if (first <= second) return Random::Range(first, second);
    return first - Random::Range(0, first - second);
}

// Icon `index`'s part of `amount` over `count` icons, in whole coins: the wallet never holds a fraction
// mid-burst (a save then would keep it).
float WholeShare(double amount, size_t index, size_t count) {
    const auto upTo = [&](size_t icons) { return std::floor(amount * static_cast<double>(icons) / count); };
    return static_cast<float>(upTo(index + 1) - upTo(index));
}

} // namespace

void CoinCollectAnimation::PlayAnimation(Vec2 /*targetEndingPosition*/, float amountCoin) {
    PlayAnimation(amountCoin, false);
}

void CoinCollectAnimation::PlayAnimation(float amountCoin, bool gem, std::function<void()> onSaved) {
    Play(std::make_shared<Flight>(Flight{amountCoin, gem, 0.0, true, std::move(onSaved)}));
}

// With `credits` false, Land still plays the sounds and resets the icons, but skips Credit and
// Save.
void CoinCollectAnimation::PlayGranted(bool gem) {
    Play(std::make_shared<Flight>(Flight{0.0, gem, 0.0, false, {}}));
}

void CoinCollectAnimation::Play(std::shared_ptr<Flight> burst) {
    const float amountCoin = static_cast<float>(burst->amount);
    const bool gem = burst->gem;
    Scene& scene = GetScene();
    TweenSystem& tweens = TweenSystem::Of(scene);
    for (NodeHandle icon : _def.CoinVisual)
        tweens.KillTarget(icon, true);

    const size_t count = _def.CoinVisual.size();
    if (count == 0) { // nothing to fly: pay at once rather than lose the amount
        if (!burst->credits) return;
        Credit(amountCoin, gem);
        Save();
        if (burst->onSaved) burst->onSaved();
        return;
    }
    GetNode().SetActive(true);
    SceneReferences::Instance(scene).PlayOneShotTargetAudio(_def._coinSpawnSound);

    const Vec2 origin = GetNode().Position();
    const Node* counter = scene.Get(_def._targetEndingPosition);
    const Vec2 target = counter ? counter->Position() : origin;
    for (size_t i = 0; i < count; ++i) {
        const NodeHandle icon = _def.CoinVisual[i];
        const float share = WholeShare(burst->amount, i, count);
        const int n = static_cast<int>(i);
        const float delay = IconDelaySeconds * static_cast<float>(i);
        const TweenDef spring{.target = icon, .delay = delay, .ease = Ease::OutBack, .realTime = true};
        TweenDef scale = spring, fade = spring, spread = spring;
        scale.duration = 0.3f;
        fade.duration = 0.8f;
        spread.duration = 0.5f;
        tweens.Scale(icon, {1.0f, 1.0f}, scale);
        tweens.Fade(icon, 1.0f, fade);
        const Vec2 offset{static_cast<float>(RangeFromTo(-100 - 10 * n, 100 + 10 * n)),
                          static_cast<float>(RangeFromTo(100, -250 + 30 * n))};
        tweens.Move(icon, origin + offset, spread);
        tweens.Move(icon, target,
                    {.target = icon,
                     .duration = FlightSeconds,
                     .delay = delay + SpreadSeconds,
                     .ease = Ease::Linear,
                     .realTime = true,
                     // The icons may outlive the panel: land only while the panel lives.
                     .onComplete = [this, live = &scene, self = GetNode().Handle(), i, share, burst] {
                         if (live->Get(self)) Land(i, share, *burst);
                     }});
    }
}

void CoinCollectAnimation::Land(size_t index, float share, Flight& burst) {
    Scene& scene = GetScene();
    const bool last = index + 1 == _def.CoinVisual.size();
    // The last one is what the wallet still lacks (float sums may stray), so it grows by exactly the
    // amount.
    if (burst.credits)
        burst.credited += Credit(last ? static_cast<float>(burst.amount - burst.credited) : share, burst.gem);
    SceneReferences::Instance(scene).PlayOneShotTargetAudio(_def._coinCollectSound);
    if (Node* icon = scene.Get(_def.CoinVisual[index])) {
        icon->SetLocalPosition({});
        icon->SetLocalScale({});
        if (auto* image = icon->GetComponent<Image>()) image->SetColor(Color::White().WithAlpha(0.0f));
    }
    if (last) {
        GetNode().SetActive(false);
        // What the amount stands for (a tutorial step, a reward taken) goes to disk with it, in one
        // write: no kill between the two can pay it twice or mark it without paying.
        Prefs::Batch together(scene.GetPrefs());
        if (burst.credits) Save();
        if (burst.onSaved) std::exchange(burst.onSaved, {})();
    }
}

void CoinCollectAnimation::Save() const {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (auto* data = refs.Find<DataManager>()) data->SaveData();
}

double CoinCollectAnimation::Credit(float amount, bool gem) const {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* data = refs.Find<DataManager>();
    if (!data) return 0.0;
    const float& wallet = gem ? data->Data.Gem : data->Data.Coin;
    const double before = wallet;
    data->PayOwed(amount, gem);
    return wallet - before;
}

} // namespace lb
