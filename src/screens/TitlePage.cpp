/*
 * Drives a placeholder screen from its definition: entry may set the title and hide one marker,
 * exit may recompute them.
 */
#include "screens/TitlePage.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "screens/HeaderUI.h"
#include "screens/UIManager.h"

namespace lb {

void TitlePage::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (!_def.title.empty())
        if (auto* header = refs.Find<HeaderUI>()) header->UpdateTextHeader(_def.title);
    // The default of -1 is meant to match neither index, so such a page hides no marker.
    if (_def.clearsNoticeOnEnter == NoticeNavigationUpgrade)
        stateMachine.DisableNoticeIconNavigationUpgrade();
    if (_def.clearsNoticeOnEnter == NoticeNavigationShop) stateMachine.DisableNoticeIconNavigationShop();
}

void TitlePage::ExitState() {
    // Pages without the flag leave the markers untouched on exit.
    if (!_def.refreshesNoticesOnExit) return;
    if (UIManager* manager = GetUIManager()) manager->UpdateNoticeIcon();
}

} // namespace lb
