#pragma once
// The settings page of the pause menu: the three volumes in steps of a tenth, the two mutes,
// fullscreen, reduced motion, the text size and the frame cap in steps of their own, and the language
// (each press shows the next). Every change goes to DesktopSettings at once (heard, seen and saved at
// once); the page shows what is in force, also when F11 or Alt+Enter changed it.

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <array>

namespace lb {

class DesktopSettings;

/// One volume row: the two steps, the level bar and its figure.
struct VolumeRow {
    NodeHandle down, up, fill, text;

    using Fields = FieldList<&VolumeRow::down, &VolumeRow::up, &VolumeRow::fill, &VolumeRow::text>;
};

/// One on/off row: the switch and its caption.
struct SwitchRow {
    NodeHandle button, text;

    using Fields = FieldList<&SwitchRow::button, &SwitchRow::text>;
};

/// One row of a few choices in order: the two steps and the choice in force.
struct ChoiceRow {
    NodeHandle down, up, text;

    using Fields = FieldList<&ChoiceRow::down, &ChoiceRow::up, &ChoiceRow::text>;
};

struct SettingsPanelDef {
    NodeHandle _panel; // the page with its dimmer, hidden until shown
    VolumeRow _masterVolume, _musicVolume, _soundVolume;
    SwitchRow _mute, _muteWhenUnfocused, _fullscreen, _language, _reducedMotion;
    ChoiceRow _interfaceScale, _frameCap;
    NodeHandle _backBtn;

    using Fields = FieldList<
        &SettingsPanelDef::_panel, &SettingsPanelDef::_masterVolume, &SettingsPanelDef::_musicVolume,
        &SettingsPanelDef::_soundVolume, &SettingsPanelDef::_mute, &SettingsPanelDef::_muteWhenUnfocused,
        &SettingsPanelDef::_fullscreen, &SettingsPanelDef::_language, &SettingsPanelDef::_reducedMotion,
        &SettingsPanelDef::_interfaceScale, &SettingsPanelDef::_frameCap, &SettingsPanelDef::_backBtn>;
};

class SettingsPanel : public Component {
public:
    static constexpr float VolumeStep = 0.1f;
    /// The text sizes offered, in percent of the laid-out size.
    static constexpr int InterfaceScales[] = {90, 100, 115, 130};
    /// The frame caps offered, lowest first; 0 (the display's pace) is the highest.
    static constexpr int FrameCaps[] = {30, 60, 120, 0};

    explicit SettingsPanel(const SettingsPanelDef& def) : _def(def) {}
    /// The definition it was built with.
    const SettingsPanelDef& Def() const { return _def; }

    void Show();
    void Hide();
    bool IsShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    DesktopSettings* Settings() const;
    void StepVolume(int row, int direction);
    void Flip(int row);
    void NextLanguage();
    void StepChoice(int row, int direction);
    void Refresh();

    SettingsPanelDef _def;
};

} // namespace lb
