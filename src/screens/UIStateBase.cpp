#include "screens/UIStateBase.h"

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "presentation/ButtonAnimation.h"
#include "screens/UIManager.h"

namespace lb {

void UIStateBase::EnterState(UIManager& stateMachine) {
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

void UIStateBase::OnClick(NodeHandle button, bool pressAnimation, std::function<void()> action) {
    Node* node = GetScene().Get(button);
    auto* b = node ? node->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->OnClick().Add([this, button, pressAnimation, action = std::move(action)] {
        Node* n = GetScene().Get(button);
        auto* anim = n && pressAnimation ? n->GetComponent<ButtonAnimation>() : nullptr;
        if (anim)
            anim->PlayAnimation(action);
        else
            action();
    });
}

} // namespace lb
