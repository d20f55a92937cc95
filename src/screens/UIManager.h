#pragma once
// The screen state machine: enters the start screen at the end of the first frame, forwards the frame
// hooks to the current screen, changes screens, plays the cover transition, and owns the notice markers
// and the click-here hint that several screens use. One per scene, on the node SceneReferences::UIManager
// names (which is also how the wallet reaches UpdateNoticeIcon).
//
// Sections: definition · the machine · transition · navigation bar · markers and hint

#include "config/SceneReferences.h"
#include "config/SceneServices.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

#include <array>
#include <functional>
#include <string_view>

namespace lb {

class UIStateBase;
class StateUIReferences;

/// Indexes of UIManager::NoticeIcons.
enum NoticeIcon : int {
    NoticeNavigationUpgrade = 0, // on the bar's upgrade tab: something on the upgrade screen is affordable
    NoticeUpgrades = 1,          // an upgrade or a unit-slot unlock is affordable
    NoticeEvolution = 2,         // the next age is affordable
    NoticeNavigationShop = 3,    // free gems by rewarded ad are still available
};

struct UIManagerDef {
    NodeHandle StartingState; // must be the battle screen
    NodeHandle StateReferences;
    NodeHandle NavigationBar;
    std::array<NodeHandle, 4> NoticeIcons{};
    NodeHandle HidePanel; // carries a TransitionCover (or any Drawable) whose material gets the time
    float TransitionSpeed = 2.5f;
    bool StopUpdate = false;
    NodeHandle ClickHereAnimation;
};

class UIManager : public Component, public INoticeIcons, public IClickHereHint {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::UIManager;
    static constexpr std::string_view TransitionTimeProperty = "_TransitionTime";

    explicit UIManager(const UIManagerDef& def);

    // --- fields (scene settings come from the definition; the screens are nodes of the scene)
    NodeHandle StartingState;
    /// Empty until the end of the first frame, then always one screen.
    NodeHandle CurrentState;
    /// The screen before the last change; recorded, not read.
    NodeHandle PreviousState;
    NodeHandle StateReferences;
    NodeHandle NavigationBar;
    std::array<NodeHandle, 4> NoticeIcons{};
    NodeHandle HidePanel;
    float TransitionSpeed = 2.5f;
    bool StopUpdate = false;
    NodeHandle ClickHereAnimation;

    /// The current screen, or nullptr before start-up.
    UIStateBase* GetCurrentState() const;
    StateUIReferences* GetStateReferences() const;

    // --- the machine
    /// Leaves the current screen and enters `newState` (nothing when it is already current). A null
    /// screen logs "null" and leaves the machine without a screen. Main thread, between or in frames.
    void ChangeState(UIStateBase* newState);

    // --- transition
    /// Stops a running transition (its actions never run unless it had reached them), then closes the
    /// cover, waits 0.2 s of real time covered, runs `callback` then `endTransitionCallback`, and
    /// opens the cover. Both actions are required.
    void EnableTransitionPanel(std::function<void()> callback, std::function<void()> endTransitionCallback);
    /// True while a transition routine runs.
    bool IsTransitionRunning() const;
    /// The value last written to the panel's "_TransitionTime".
    float TransitionTime() const { return _transitionTime; }

    // --- navigation bar
    void HideNavigationBar();
    void ShowNavigationBar();

    // --- markers and hint
    /// Recomputes the four markers from the wallet, the prices, the evolve costs and the gem rewards.
    void UpdateNoticeIcon() override;
    void DisableNoticeIconNavigationUpgrade();
    void DisableNoticeIconNavigationShop();
    /// With `active`, moves the click-here hint to the world (canvas) point `position` and shows it;
    /// otherwise hides it and ignores the position.
    void SetActiveClickHereAnimation(Vec2 position, bool active) override;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    Routine StartUp();
    Routine Transition(std::function<void()> callback, std::function<void()> endTransitionCallback);
    void WriteTransitionTime(float t);

    RoutineHandle _transition;
    float _transitionTime = 1.0f;
};

} // namespace lb
