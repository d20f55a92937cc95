/*
 * Writes the reason and folder into the notice, shows its panel and logs the same text.
 */
#include "screens/SaveFailureNotice.h"
#include "platform/files/Catalogue.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <fmt/format.h>

namespace lb {

// The click captures the scene and the panel's handle, not `this`, so hiding does not depend on
// this component.
void SaveFailureNotice::Awake() {
    if (Node* close = GetScene().Get(_def._okBtn))
        if (auto* button = close->GetComponent<Button>())
            button->OnClick().Add([&scene = GetScene(), panel = _def._panel] {
                if (Node* node = scene.Get(panel)) node->SetActive(false);
            });
}

void SaveFailureNotice::Show(const std::string& reason, const std::string& folder) {
    if (_shown) return;
    // Set before the nodes are looked up, so a call that finds no panel still uses up the single
    // showing, and its text still reaches the log.
    _shown = true;
    const std::string text = TrFormat("Progress cannot be saved: {}. Nothing you do now is kept until the "
                                      "data folder {} can be written again.",
                                      reason, folder);
    if (Node* label = GetScene().Get(_def._textNotice))
        if (auto* l = label->GetComponent<Label>()) l->SetText(text);
    if (Node* panel = GetScene().Get(_def._panel)) panel->SetActive(true);
    Log::Error("Told the player: {}", text);
}

} // namespace lb
