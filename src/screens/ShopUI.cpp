/*
 * Runs the shop tab's entry and exit: the base entry comes first, then the title if a header is
 * found, and leaving asks the manager to work out the markers again.
 */
#include "screens/ShopUI.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "screens/HeaderUI.h"
#include "screens/UIManager.h"

namespace lb {

void ShopUI::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (auto* header = refs.Find<HeaderUI>()) header->UpdateTextHeader("Shop");
    stateMachine.DisableNoticeIconNavigationShop();
}

void ShopUI::ExitState() {
    if (UIManager* manager = GetUIManager()) manager->UpdateNoticeIcon();
}

} // namespace lb
