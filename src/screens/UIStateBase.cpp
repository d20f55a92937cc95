/*
 * Gives the screens their shared bookkeeping and helpers: entry records the machine and restarts
 * the clock, each update advances it, and the helpers wire buttons and write the header's title.
 */
#include "screens/UIStateBase.h"

#include "config/SceneReferences.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "presentation/ButtonAnimation.h"
#include "screens/HeaderUI.h"
#include "screens/UIManager.h"

namespace lb {

void UIStateBase::EnterState(UIManager& stateMachine) {
    // Keeps a handle, not a pointer, so GetUIManager looks the node up afresh and can report that
    // it is gone.
    _uiManager = stateMachine.GetNode().Handle();
    elapsedTime = 0.0f;
}

void UIStateBase::UpdateState() {
    elapsedTime += GetTime().DeltaTime();
}

UIManager* UIStateBase::GetUIManager() const {
    Node* node = GetScene().Get(_uiManager);
    return node ? node->GetComponent<UIManager>() : nullptr;
}

void UIStateBase::OnClick(NodeHandle button, bool pressAnimation, std::function<void()> action,
                          InterfaceSound sound) {
    WireButton(GetScene(), button, pressAnimation, std::move(action), sound);
}

void UIStateBase::ShowTitle(const std::string& title) const {
    if (const SceneReferences* refs = SceneReferences::Registered(GetScene()))
        if (auto* header = refs->Find<HeaderUI>()) header->UpdateTextHeader(title);
}

} // namespace lb
