#pragma once
// The press feel of a button: its inner part dips and the button's action runs when the dip ends, so
// a second tap during the dip is ignored. Also colours upgrade and unit buttons by affordability.

#include "config/SceneServices.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenSystem.h"

#include <functional>

namespace lb {

struct ButtonAnimationDef {
    NodeHandle _rect;               // the inner part that dips; its Image is the button's inner colour
    float _animationSpeed = 6.0f;   // of the frame-stepped dip, in dips per second
    float _originalOffset = -12.0f; // canvas units the inner part moves (negative: down)
    NodeHandle _fadeIcon;           // overlay shown while a unit button is unavailable (may be empty)
};

class Scene;

/// Adds `action` to the clicks of the Button on `button`, run at the end of the node's press animation
/// (which taps) when `pressAnimation` is set and the node has one, else at once after `sound`. Nothing
/// without a Button.
void WireButton(Scene& scene, NodeHandle button, bool pressAnimation, std::function<void()> action,
                InterfaceSound sound = InterfaceSound::Tap);

/// On a button node that carries an Image (the outer colour).
class ButtonAnimation : public Component {
public:
    static constexpr float PressSeconds = 0.15f;

    explicit ButtonAnimation(ButtonAnimationDef def = {}) : _def(def) {}

    /// Runs `callback` once the 0.15 s dip (real time) has ended; ignored while a dip runs.
    void PlayAnimation(std::function<void()> callback);
    /// Upgrade-button colours: able or not able to buy. Leaves the unit availability alone.
    void AbleClickUpgrade(bool able);
    /// Unit-slot colours for slot `index` (0, 1 or 2; others do nothing); becoming able punches the
    /// button's scale. The caller calls it only when the availability changes.
    void AbleClickBuyUnit(int index, bool able);
    bool GetAbleClick() const { return _isAbleClick; }
    /// Greys the button while `spent` (an offer used up); back to the colours it had before when not.
    void ShowSpent(bool spent);
    bool IsShownSpent() const { return _spent; }
    /// The dip stepped by frame time at `_animationSpeed` instead of a tween; same result.
    void IEPlayAnimation(std::function<void()> callback);
    bool IsPlayingAnimation() const { return _playingAnimation; }

protected:
    void Awake() override;

private:
    Routine FrameSteppedDip(std::function<void()> callback);
    void Finish(const std::function<void()>& callback);
    void Paint(Color outer, Color inner);

    ButtonAnimationDef _def;
    Vec2 _cacheOffset;
    bool _playingAnimation = false;
    bool _isAbleClick = true;
    TweenHandle _scalePunch;
    bool _spent = false;
    Color _restOuter, _restInner; // the colours before the spent look
};

} // namespace lb
