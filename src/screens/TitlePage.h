#pragma once
// A screen that so far is only its page: it sets the header title on entry and keeps the markers
// that belong to it. It stands in for the upgrade, summoning and dungeon screens until they are built.

#include "screens/UIStateBase.h"

#include <string>

namespace lb {

struct TitlePageDef {
    std::string title;                   // empty: the title is left as it was
    int clearsNoticeOnEnter = -1;        // a UIManager::NoticeIcons index hidden on entry, or -1
    bool refreshesNoticesOnExit = false; // recompute the markers when left
};

class TitlePage : public UIStateBase {
public:
    explicit TitlePage(TitlePageDef def) : _def(std::move(def)) {}

    void EnterState(UIManager& stateMachine) override;
    void ExitState() override;

private:
    TitlePageDef _def;
};

} // namespace lb
