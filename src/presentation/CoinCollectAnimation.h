#pragma once
// The coin (or gem) burst: icons spring out of the panel and fly to a counter, and each landing icon
// credits its share of the amount in whole coins (the last one the remainder, so that the wallet grows
// by exactly the amount); the record is saved once the last one has landed. Runs on real time, so pausing
// or speeding up the game does not change it.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

struct CoinCollectAnimationDef {
    std::vector<NodeHandle> CoinVisual; // the icons, each with an Image; their count N splits the amount
    std::string _coinSpawnSound;        // clip played once when the burst starts
    std::string _coinCollectSound;      // clip played as each icon lands
    NodeHandle _targetEndingPosition;   // the counter the icons fly to
};

/// On the panel that holds the icons.
class CoinCollectAnimation : public Component {
public:
    static constexpr float IconDelaySeconds = 0.05f; // between two icons
    static constexpr float SpreadSeconds = 0.4f;     // from an icon's start until it heads for the counter
    static constexpr float FlightSeconds = 0.6f;     // to the counter

    explicit CoinCollectAnimation(CoinCollectAnimationDef def = {}) : _def(std::move(def)) {}

    /// A burst of coins; `targetEndingPosition` is not used (the icons fly to the authored counter).
    void PlayAnimation(Vec2 targetEndingPosition, float amountCoin);
    /// A burst of `amountCoin` coins, or gems when `gem` is set. A burst still in flight is settled
    /// first (its remaining shares are credited at once), so nothing is ever lost. `onSaved` runs once
    /// the whole amount is in the wallet; what it stores goes to disk in the record's own write.
    void PlayAnimation(float amountCoin, bool gem, std::function<void()> onSaved = {});
    /// The same burst for gems or coins already in the wallet and saved: it only shows the grant.
    void PlayGranted(bool gem);
    /// The counter the icons fly to; the scene assembly sets it once the header exists.
    void SetTargetEndingPosition(NodeHandle target) { _def._targetEndingPosition = target; }

private:
    /// One burst in flight.
    struct Flight {
        double amount = 0.0;
        bool gem = false;
        double credited = 0.0; // what the wallet has gained from it so far
        bool credits = true;   // false: the amount is in the wallet already
        std::function<void()> onSaved;
    };
    void Play(std::shared_ptr<Flight> burst);
    void Land(size_t index, float share, Flight& burst);
    /// Adds `amount` to the wallet; returns what the wallet actually gained (float rounding).
    double Credit(float amount, bool gem) const;
    void Save() const;

    CoinCollectAnimationDef _def;
};

} // namespace lb
