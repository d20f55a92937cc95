#pragma once
// A coin drop: an interface element under the registry's CoinFallParent that follows a world arc
// (scaled time), then hops and flies to the battle screen's coin counter (real time), and pays its
// value into the battle's coin total when it arrives.

#include "battle/war/WarEntity.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

#include <string>

namespace lb {

struct CoinFallDef {
    float _speed = 1.5f;
    EaseCurve curve; // of the hop; empty uses the default ease
    std::string _coinCollectedSound;
    std::string _coinCollectInit;
};

class CoinFall : public WarEntity {
public:
    explicit CoinFall(CoinFallDef def = {}) : _def(std::move(def)) {}

    /// Starts a drop worth `coinAdding` from the world point `launchPoint` toward `targetPoint`.
    /// Parent the coin under CoinFallParent first.
    void Initialize(Vec2 launchPoint, Vec2 targetPoint, float coinAdding);
    bool GameUpdate() override;

    bool Falling() const { return _falling; }
    bool Done() const { return _done; }
    float Value() const { return _coinAdding; }
    Vec2 CacheWorldPosition() const { return _cacheWorldPosition; }

private:
    /// The world point on the UI canvas: viewport x canvas size (origin bottom-left).
    Vec2 ToCanvas(Vec2 world) const;
    void Land();

    CoinFallDef _def;
    Vec2 _launchPoint;
    Vec2 _targetPointPosition;
    Vec2 _cacheWorldPosition;
    float _coinAdding = 0.0f;
    int _signDirection = 1;
    bool _falling = false;
    bool _done = false;
};

} // namespace lb
