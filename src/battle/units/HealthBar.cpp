/*
 * Shows a hit in two bars: SetValue drops the fast one at once, and Update drains the slow one
 * toward it, then hides the display. Update rests when both jobs are done, and SetValue wakes it.
 */
#include "battle/units/HealthBar.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace lb {

void HealthBar::Awake() {
    _sliderHealth.Bind(GetScene(), _def.sliderHealth);
    _sliderHealthSlow.Bind(GetScene(), _def.sliderHealthSlow);
    _debugText.Bind(GetScene(), _def._debugText);
    if (Image* fast = _sliderHealth.Get()) fast->SetFillAmount(1.0f);
    if (Image* slow = _sliderHealthSlow.Get()) slow->SetFillAmount(1.0f);
}

void HealthBar::Update() {
    if (_draining) {
        Image* fast = _sliderHealth.Get();
        Image* slow = _sliderHealthSlow.Get();
        // At speed 1, a drop from 1.0 to 0.7 takes about 0.3 s of scaled time to drain.
        if (fast && slow && slow->FillAmount() > fast->FillAmount())
            slow->SetFillAmount(slow->FillAmount() - GetTime().DeltaTime() * _def.speed);
        else
            _draining = false;
    }
    if (_timeHide > 0.0f) {
        // Unscaled time keeps the hide countdown running while the game is paused or slowed.
        _timeHide -= GetTime().UnscaledDeltaTime();
        if (_timeHide <= 0.0f) DisableVisual();
    }
    if (!_draining && _timeHide <= 0.0f) RestUpdate(); // nothing to do until the next value
}

void HealthBar::SetValue(float value) {
    if (Image* fast = _sliderHealth.Get()) fast->SetFillAmount(value);
    _draining = true;
    if (Node* visual = LiveNode(GetScene(), _def._visual)) visual->SetActive(true);
    // Each new value restarts the full two seconds instead of adding to what remains.
    _timeHide = 2.0f;
    WakeUpdate();
}

void HealthBar::DebugText(const std::string& value) {
    if (Label* label = _debugText.Get()) label->SetText(value);
}

void HealthBar::DisableVisual() {
    if (Node* visual = LiveNode(GetScene(), _def._visual)) visual->SetActive(false);
}

} // namespace lb
