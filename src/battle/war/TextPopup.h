#pragma once
// A floating number (not created by any battle rule; kept for heal popups).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

class Label;

class TextPopup : public Component {
public:
    /// "+" followed by `health`, coloured dendroColor, for `duration` seconds.
    void InitializeHealth(int health, float duration);

    Color physicalColor, pyroColor, hydroColor, cryoColor, dendroColor, electroColor, darkColor, lightColor;
    float age = 0.0f;
    float duration = 1.0f;
    Vec2 launchPoint;

protected:
    void Start() override;
    void Update() override;

private:
    Label* Text();
    ComponentRef<Label> text;
};

} // namespace lb
