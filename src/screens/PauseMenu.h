#pragma once
// The pause menu over everything: Escape, or the window losing the focus during a battle, opens it;
// Escape again or Resume closes it. During a battle it pauses the game through the game's own pause
// (Cheating::PauseGame) and on closing gives back the speed it found, unless the game was already
// paused by one of its own rules (the tutorial, the surrender dialog): that pause is left in force.
// Quit asks once while a battle runs. Settings opens the settings page (SettingsPanel).

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

namespace lb {

struct PauseMenuDef {
    NodeHandle _menuPanel; // the menu with its dimmer, hidden until opened
    NodeHandle _textTitle; // "Paused" during a battle, "Menu" otherwise
    NodeHandle _resumeBtn;
    NodeHandle _settingsBtn;
    NodeHandle _quitBtn;
    NodeHandle _quitConfirm; // "Quit the battle?", hidden until asked
    NodeHandle _confirmQuitBtn;
    NodeHandle _cancelQuitBtn;
    NodeHandle _settingsUI; // the settings page (a SettingsPanel), hidden until opened

    using Fields =
        FieldList<&PauseMenuDef::_menuPanel, &PauseMenuDef::_textTitle, &PauseMenuDef::_resumeBtn,
                  &PauseMenuDef::_settingsBtn, &PauseMenuDef::_quitBtn, &PauseMenuDef::_quitConfirm,
                  &PauseMenuDef::_confirmQuitBtn, &PauseMenuDef::_cancelQuitBtn, &PauseMenuDef::_settingsUI>;
};

/// One per game scene, on a node that stays active.
class PauseMenu : public Component {
public:
    explicit PauseMenu(const PauseMenuDef& def) : _def(def) {}
    /// The definition it was built with.
    const PauseMenuDef& Def() const { return _def; }

    void Open();
    /// Closes the menu (and the settings page and the question) and gives back the speed it took.
    void Resume();
    /// Quits at once between battles; during one, asks first.
    void Quit();
    bool IsOpen() const;
    /// True while the menu holds the game paused (it paused it itself).
    bool HoldsPause() const { return _holding; }

protected:
    void Awake() override;
    void Update() override;

private:
    void OnEscape();
    void KeepHold();
    void SetShown(NodeHandle node, bool shown);
    bool Shown(NodeHandle node) const;

    PauseMenuDef _def;
    bool _holding = false;
    float _speedToGiveBack = 1.0f;
};

} // namespace lb
