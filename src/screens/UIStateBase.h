#pragma once
// Base of every screen: the state machine enters it, forwards the frame hooks while it is current and
// leaves it. A screen's node is active exactly while the screen is current (the start screen aside,
// which the scene must build active).

#include "config/SceneServices.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <functional>
#include <string>

namespace lb {

class UIManager;

class UIStateBase : public Component {
public:
    /// Seconds of scaled frame time since the screen was entered; nothing reads it.
    float elapsedTime = 0.0f;

    /// Called by UIManager only. Stores the machine and zeroes elapsedTime; overrides call it first.
    virtual void EnterState(UIManager& stateMachine);
    /// Every frame while current (unless the machine's StopUpdate is set); advances elapsedTime.
    virtual void UpdateState();
    /// Every physics step while current.
    virtual void FixedUpdateState() {}
    /// After every frame while current.
    virtual void LateUpdateState() {}
    /// Called by UIManager just before the screen's node is deactivated.
    virtual void ExitState() {}

    /// The machine that entered this screen, or nullptr before the first entry or once it is gone.
    UIManager* GetUIManager() const;

protected:
    /// Runs `action` on every tap of `button`, after its ButtonAnimation's dip when `pressAnimation`
    /// (and the node has one), else after `sound`. Nothing when the node carries no Button. For the
    /// screens' Awake.
    void OnClick(NodeHandle button, bool pressAnimation, std::function<void()> action,
                 InterfaceSound sound = InterfaceSound::Tap);
    /// Writes the header's title. A screen on top sets it, so that no other screen's title stays.
    void ShowTitle(const std::string& title) const;

    /// The node of the machine that entered the screen (set on entry).
    NodeHandle _uiManager;
};

} // namespace lb
