#pragma once
// The small health display of a unit: a fast and a slow bar, shown for 2 s of real time after a hit.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <string>

namespace lb {

class Image;
class Label;

struct HealthBarDef {
    NodeHandle sliderHealth;     // node carrying the fast bar's Image
    NodeHandle sliderHealthSlow; // node carrying the slow bar's Image
    float speed = 1.0f;          // slow-bar drain, fill fraction per second
    NodeHandle _debugText;       // node carrying a Label (may be empty)
    NodeHandle _visual;          // the node shown and hidden
};

class HealthBar : public Component {
public:
    explicit HealthBar(HealthBarDef def = {}) : _def(def) {}

    /// Fast fill = value; shows the bar for 2 s of real time.
    void SetValue(float value);
    void DebugText(const std::string& value);
    /// Whether a debug label is bound: callers skip building the text otherwise.
    bool HasDebugText() const { return _debugText.Get() != nullptr; }
    void DisableVisual();

protected:
    void Awake() override;
    void Update() override;

private:
    // First, on the line the engine reads to call Update: an idle bar's step reads nothing else.
    float _timeHide = 0.0f;
    // Only a hit lowers the fast bar below the slow one: until then a bar's step has nothing to do.
    bool _draining = false;
    HealthBarDef _def;
    ComponentRef<Image> _sliderHealth;
    ComponentRef<Image> _sliderHealthSlow;
    ComponentRef<Label> _debugText;
};

} // namespace lb
