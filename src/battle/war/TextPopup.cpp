/*
 * Shows a number that fades in, holds its place and destroys its own node once its age reaches the
 * duration.
 */
#include "battle/war/TextPopup.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"

#include <fmt/format.h>

#include <string>

namespace lb {

Label* TextPopup::Text() {
    // Looked up again whenever the reference is empty; callers must accept null when no label is
    // found.
    if (!text.Get()) text.Bind(GetNode().GetComponentInChildren<Label>(true));
    return text.Get();
}

void TextPopup::InitializeHealth(int health, float seconds) {
    if (Label* label = Text()) {
        label->SetText(fmt::format("+{}", health));
        label->SetColor(dendroColor);
    }
    duration = seconds;
}

void TextPopup::Start() {
    if (Label* label = Text()) label->SetAlpha(1.0f);
    duration = 1.0f;
    launchPoint = GetNode().Position();
}

void TextPopup::Update() {
    age += GetTime().DeltaTime();
    if (age >= duration) {
        GetScene().Destroy(GetNode());
        return;
    }
    // Full opacity comes after 0.25 seconds; at age 0.1 alpha is 0.4.
    if (Label* label = Text()) label->SetAlpha(math::Clamp01(age * 4.0f));
    GetNode().SetPosition(launchPoint); // the rise is along depth, which a flat view does not show
}

} // namespace lb
