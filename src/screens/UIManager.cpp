/*
 * Runs one screen at a time: start-up enters the starting screen, the frame hooks go to whichever
 * screen CurrentState names, and ChangeState swaps it. Screens are held as node handles and
 * resolved on use, so a hook does nothing while the handle leads to no screen. Separately, a
 * routine moves the cover's time from -1 to 1 and runs the caller's actions while the cover is
 * closed. The notice markers are worked out from the saved data and the price tables whenever
 * UpdateNoticeIcon is called.
 */
#include "screens/UIManager.h"

#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiFocus.h"
#include "save/DataManager.h"
#include "screens/GetPriceUnlockCharacter.h"
#include "screens/StateUIReferences.h"
#include "screens/TransitionCover.h"
#include "screens/UIStateBase.h"

namespace lb {

UIManager::UIManager(const UIManagerDef& def)
    : StartingState(def.StartingState), StateReferences(def.StateReferences),
      NavigationBar(def.NavigationBar), NoticeIcons(def.NoticeIcons), HidePanel(def.HidePanel),
      TransitionSpeed(def.TransitionSpeed), StopUpdate(def.StopUpdate),
      ClickHereAnimation(def.ClickHereAnimation) {}

UIStateBase* UIManager::GetCurrentState() const {
    Node* node = GetScene().Get(CurrentState);
    return node ? node->GetComponent<UIStateBase>() : nullptr;
}

StateUIReferences* UIManager::GetStateReferences() const {
    Node* node = GetScene().Get(StateReferences);
    return node ? node->GetComponent<StateUIReferences>() : nullptr;
}

// ---------------------------------------------------------------- the machine

void UIManager::Start() {
    StartRoutine(StartUp());
}

Routine UIManager::StartUp() {
    co_await wait::EndOfFrame{};
    CurrentState = StartingState;
    if (UIStateBase* state = GetCurrentState()) state->EnterState(*this);
    // Writes the closed time without activating HidePanel; Transition activates that node itself.
    WriteTransitionTime(0.0f);
}

void UIManager::Update() {
    // StopUpdate holds back this hook alone; fixed and late updates still reach the screen.
    if (StopUpdate) return;
    if (UIStateBase* state = GetCurrentState()) state->UpdateState();
}

void UIManager::FixedUpdate() {
    if (UIStateBase* state = GetCurrentState()) state->FixedUpdateState();
}

void UIManager::LateUpdate() {
    if (UIStateBase* state = GetCurrentState()) state->LateUpdateState();
}

void UIManager::ChangeState(UIStateBase* newState) {
    UIStateBase* old = GetCurrentState();
    // Entering the current screen again would run its exit and entry code. A null newState passes
    // this test even when there is no current screen, so that call still reaches the log below.
    if (newState && newState == old) return;
    if (old) {
        // ExitState runs while the old node is still active and CurrentState still names it.
        old->ExitState();
        old->GetNode().SetActive(false);
    }
    PreviousState = CurrentState;
    CurrentState = newState ? newState->GetNode().Handle() : NodeHandle{};
    if (!newState) {
        Log::Info("null");
        return;
    }
    // CurrentState is already set and the node already active when EnterState runs, so
    // GetCurrentState returns the new screen from inside it.
    newState->GetNode().SetActive(true);
    newState->EnterState(*this);
}

// ---------------------------------------------------------------- transition

void UIManager::EnableTransitionPanel(std::function<void()> callback,
                                      std::function<void()> endTransitionCallback) {
    // Without the stop, two routines would write the time and switch the panel on and off against
    // each other.
    if (_transition) StopRoutine(_transition);
    _transition = StartRoutine(Transition(std::move(callback), std::move(endTransitionCallback)));
}

bool UIManager::IsTransitionRunning() const {
    return _transition && GetScene().Routines().IsRunning(_transition);
}

Routine UIManager::Transition(std::function<void()> callback, std::function<void()> endTransitionCallback) {
    float t = -1.0f;
    WriteTransitionTime(t);
    SetActive(HidePanel, true);
    do {
        // At a speed of 2.5, a frame of 0.1 s adds 0.25, so the cover takes about 0.4 s to close
        // and as long again to open.
        t += GetTime().DeltaTime() * TransitionSpeed;
        WriteTransitionTime(t);
        co_await wait::EndOfFrame{};
    } while (t < 0.0f);
    // The last step can overshoot, for example from -0.1 to 0.15, so the time is set back to fully
    // closed before the pause.
    t = 0.0f;
    WriteTransitionTime(t);
    // The sweeps advance by scaled frame time but this pause does not, so stopping the game's time
    // holds up only the sweeps.
    co_await wait::RealSeconds{0.2f};
    // The cover is fully closed here, so what the two actions change on screen is hidden until it
    // opens. Calling an empty std::function throws std::bad_function_call, which is why both must
    // be given.
    callback();
    endTransitionCallback();
    while (t < 1.0f) {
        t += GetTime().DeltaTime() * TransitionSpeed;
        WriteTransitionTime(t);
        co_await wait::EndOfFrame{};
    }
    t = 1.0f;
    WriteTransitionTime(t);
    SetActive(HidePanel, false);
}

void UIManager::WriteTransitionTime(float t) {
    // Recorded before the panel is looked up, so TransitionTime is right even in a scene without
    // one.
    _transitionTime = t;
    Node* panel = GetScene().Get(HidePanel);
    if (!panel) return;
    if (auto* cover = panel->GetComponent<TransitionCover>())
        cover->GetMaterial().SetFloat(TransitionTimeProperty, t);
    else if (auto* drawable = panel->GetComponent<Drawable>())
        drawable->GetMaterial().SetFloat(TransitionTimeProperty, t);
}

// ---------------------------------------------------------------- navigation bar

void UIManager::HideNavigationBar() {
    SetActive(NavigationBar, false);
}

void UIManager::ShowNavigationBar() {
    SetActive(NavigationBar, true);
}

// ---------------------------------------------------------------- markers and hint

void UIManager::UpdateNoticeIcon() {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* dataManager = refs.Find<DataManager>();
    if (!dataManager) return;
    const DataGame& data = dataManager->Data;
    const float coins = data.Coin;
    // One affordable price out of the four is enough, and having exactly the price counts.
    const bool upgrades =
        coins >= static_cast<float>(GetPriceUnlockCharacter(1, data.CurrentAge, data.CurrentTimeline)) ||
        coins >= static_cast<float>(GetPriceUnlockCharacter(2, data.CurrentAge, data.CurrentTimeline)) ||
        coins >= data.CurrentCoinNeedToUpgradeFood || coins >= data.CurrentCoinNeedToUpgradeHealthCastle;
    bool evolution = false;
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    // A missing table, or a timeline or age outside it, leaves evolution false, so its marker is
    // switched off instead of keeping its last state.
    if (tables && data.CurrentTimeline >= 0 &&
        static_cast<size_t>(data.CurrentTimeline) < tables->TimelineEvolveConfig.size()) {
        const auto& costs =
            tables->TimelineEvolveConfig[static_cast<size_t>(data.CurrentTimeline)].EvolveCostAndRewards;
        if (data.CurrentAge >= 0 && static_cast<size_t>(data.CurrentAge) < costs.size())
            evolution = costs[static_cast<size_t>(data.CurrentAge)].Cost <= coins;
    }
    SetActive(NoticeIcons[NoticeUpgrades], upgrades);
    SetActive(NoticeIcons[NoticeEvolution], evolution);
    // The tab's marker combines the two above, so coins that pay only for the evolution still
    // light it.
    SetActive(NoticeIcons[NoticeNavigationUpgrade], upgrades || evolution);
    // Lit while the count is 0 or 1, off from 2 on.
    SetActive(NoticeIcons[NoticeNavigationShop], data.CurrentGemGetByRewardAds < 2);
}

void UIManager::DisableNoticeIconNavigationUpgrade() {
    // Holds until the next UpdateNoticeIcon, which sets the marker from the data again.
    SetActive(NoticeIcons[NoticeNavigationUpgrade], false);
}

void UIManager::DisableNoticeIconNavigationShop() {
    SetActive(NoticeIcons[NoticeNavigationShop], false);
}

void UIManager::SetActiveClickHereAnimation(Vec2 position, bool active) {
    // The keyboard's and gamepad's focus goes where the hand points, as soon as that button answers.
    if (auto* focus = GetScene().GetSystem<UiFocus>())
        focus->Suggest(active ? std::optional(position) : std::nullopt);
    Node* hint = GetScene().Get(ClickHereAnimation);
    // The focus suggestion above has been made by now, so it works without a hint node too.
    if (!hint) return;
    if (active) hint->SetPosition(position);
    hint->SetActive(active);
}

} // namespace lb
