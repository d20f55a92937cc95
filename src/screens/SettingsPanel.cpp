/*
 * Ties the rows of the settings page to the fields of one settings value. A press on a row copies
 * the current settings from DesktopSettings, changes one field, hands the copy back through
 * Change, applies sound or look where the row needs it, and redraws through Refresh. Rows are
 * known by index, so the tables of members here and the arrays of rows in Awake and Refresh must
 * keep the same order. Without a DesktopSettings system those presses do nothing and the page
 * shows default settings.
 */
#include "screens/SettingsPanel.h"

#include "config/SceneReferences.h"
#include "platform/files/Catalogue.h"
#include "platform/scene/Scene.h"
#include "platform/system/DesktopSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <span>
#include <string>

namespace lb {
namespace {

// Indexed by volume row: master, music, sound. Changing the order here alone would make a button
// alter another row's setting.
constexpr float Settings::*VolumeOf[] = {&Settings::masterVolume, &Settings::musicVolume,
                                         &Settings::soundVolume};
constexpr bool Settings::*SwitchOf[] = {&Settings::mute, &Settings::muteWhenUnfocused, &Settings::fullscreen,
                                        &Settings::reducedMotion};

// The rows of a few choices: the setting, what is offered in order, and how a choice reads.
struct Choice {
    int Settings::*member;
    // A view that owns nothing, so the offered array must outlive it. StepChoice takes the first
    // match, so the values must ascend by Rank, which puts a frame cap of 0 last.
    std::span<const int> offered;
    std::string (*text)(int value);
};
const Choice Choices[] = {
    {&Settings::interfaceScale, SettingsPanel::InterfaceScales,
     [](int percent) { return fmt::format("{}%", percent); }},
    {&Settings::frameCap, SettingsPanel::FrameCaps,
     [](int cap) { return cap == 0 ? std::string(N_("Vsync")) : fmt::format("{}", cap); }},
};

// The order of the offered values; the frame cap's 0 is unlimited, above every number.
int64_t Rank(int value, const Choice& choice) {
    // INT64_MAX is above any int, so a step up from the highest number reaches 0, and a step up
    // from 0 finds nothing further.
    return choice.member == &Settings::frameCap && value == 0 ? INT64_MAX : value;
}

const Color On = Color::FromRgba8(50, 150, 62);
const Color Off = Color::FromRgba8(92, 98, 124);

} // namespace

void SettingsPanel::Awake() {
    Scene& scene = GetScene();
    const VolumeRow* volumes[] = {&_def._masterVolume, &_def._musicVolume, &_def._soundVolume};
    for (int i = 0; i < 3; ++i) {
        // A step is heard as the sample of its volume rather than as a tap.
        WireButton(
            scene, volumes[i]->down, false, [this, i] { StepVolume(i, -1); }, InterfaceSound::None);
        WireButton(
            scene, volumes[i]->up, false, [this, i] { StepVolume(i, +1); }, InterfaceSound::None);
    }
    // Same order as SwitchOf, since Flip receives only the index.
    const SwitchRow* switches[] = {&_def._mute, &_def._muteWhenUnfocused, &_def._fullscreen,
                                   &_def._reducedMotion};
    for (int i = 0; i < 4; ++i)
        WireButton(scene, switches[i]->button, false, [this, i] { Flip(i); });
    WireButton(scene, _def._language.button, false, [this] { NextLanguage(); });
    const ChoiceRow* choices[] = {&_def._interfaceScale, &_def._frameCap};
    for (int i = 0; i < 2; ++i) {
        WireButton(scene, choices[i]->down, false, [this, i] { StepChoice(i, -1); });
        WireButton(scene, choices[i]->up, false, [this, i] { StepChoice(i, +1); });
    }
    WireButton(scene, _def._backBtn, true, [this] { Hide(); });
}

// Within the class this method's name hides the type, which is why the other methods write
// lb::Settings.
DesktopSettings* SettingsPanel::Settings() const {
    return GetScene().GetSystem<DesktopSettings>();
}

void SettingsPanel::Show() {
    if (Node* panel = GetScene().Get(_def._panel)) panel->SetActive(true);
    // Fills the rows right away instead of leaving old values up until the next Update.
    Refresh();
}

void SettingsPanel::Hide() {
    if (Node* panel = GetScene().Get(_def._panel)) panel->SetActive(false);
}

bool SettingsPanel::IsShown() const {
    const Node* panel = GetScene().Get(_def._panel);
    return panel && panel->ActiveSelf();
}

void SettingsPanel::StepVolume(int row, int direction) {
    DesktopSettings* settings = Settings();
    if (!settings) return;
    lb::Settings s = settings->Get();
    // Whole tenths, so that ten steps always reach the ends exactly.
    const float tenths = std::round(s.*VolumeOf[row] / VolumeStep) + static_cast<float>(direction);
    // A stored 0.74 rounds to 7 tenths, so a step up gives 0.8 and a step down 0.6. At 10 tenths a
    // step up is clamped back to 10, yet the press still plays the sample.
    s.*VolumeOf[row] = std::clamp(tenths, 0.0f, 10.0f) * VolumeStep;
    settings->Change(s);
    // Applied before the sample plays, so that the sample is heard at the new level.
    settings->ApplySound(GetScene());
    // The music's sample follows the music's volume; the master's and the sound's, the sound's.
    if (SceneReferences* refs = SceneReferences::Registered(GetScene()))
        refs->PlayVolumeSample(VolumeOf[row] == &lb::Settings::musicVolume);
    Refresh();
}

void SettingsPanel::Flip(int row) {
    DesktopSettings* settings = Settings();
    if (!settings) return;
    lb::Settings s = settings->Get();
    s.*SwitchOf[row] = !(s.*SwitchOf[row]);
    settings->Change(s);
    settings->ApplyLook(GetScene());
    Refresh();
}

// Moves to the nearest offered value in the given direction. If 30, 60 and 0 were offered and the
// cap in force were 45, up would give 60 and down 30.
void SettingsPanel::StepChoice(int row, int direction) {
    DesktopSettings* settings = Settings();
    if (!settings) return;
    lb::Settings s = settings->Get();
    const Choice& choice = Choices[row];
    // The next offered value past the one in force, which a hand-edited file may have between two.
    const int64_t now = Rank(s.*choice.member, choice);
    const std::span<const int> offered = choice.offered;
    if (direction > 0) {
        // With nothing ranked higher the loop ends without a match and the setting stays as it is;
        // the choices do not wrap round.
        for (int v : offered)
            if (Rank(v, choice) > now) {
                s.*choice.member = v;
                break;
            }
    } else {
        // Walked from the back, so the first value ranked lower is also the nearest one. From a
        // frame cap of 0 this is the highest number offered.
        for (auto it = offered.rbegin(); it != offered.rend(); ++it)
            if (Rank(*it, choice) < now) {
                s.*choice.member = *it;
                break;
            }
    }
    settings->Change(s);
    // Seen at once: the next frame is drawn at the new text size and moved as the player asked.
    settings->ApplyLook(GetScene());
    Refresh();
}

void SettingsPanel::NextLanguage() {
    DesktopSettings* settings = Settings();
    if (!settings) return;
    lb::Settings s = settings->Get();
    const auto languages = Languages();
    // Matched by address, not by code: CurrentLanguage() has to refer to an element of this same
    // list to be found.
    const auto at = std::find_if(languages.begin(), languages.end(),
                                 [](const LanguageInfo& l) { return &l == &CurrentLanguage(); });
    // A current language that is not found leads to the first entry. The remainder below wraps the
    // end: with three languages, index 2 gives 3, and 3 % 3 is 0. The list must not be empty.
    const size_t next = at == languages.end() ? 0 : (static_cast<size_t>(at - languages.begin()) + 1);
    s.language = std::string(languages[next % languages.size()].code);
    settings->Change(s);
    Refresh();
}

void SettingsPanel::Update() {
    // Read again on each update while shown, so a setting changed elsewhere appears without a
    // press here.
    if (IsShown()) Refresh();
}

void SettingsPanel::Refresh() {
    const DesktopSettings* settings = Settings();
    const lb::Settings s = settings ? settings->Get() : lb::Settings{};
    Scene& scene = GetScene();
    const VolumeRow* volumes[] = {&_def._masterVolume, &_def._musicVolume, &_def._soundVolume};
    for (int i = 0; i < 3; ++i) {
        const float level = s.*VolumeOf[i];
        if (Node* fill = scene.Get(volumes[i]->fill))
            if (auto* image = fill->GetComponent<Image>()) image->SetFillAmount(level);
        // Rounded to the nearest percent, so a level stored just under its tenth, such as 0.6999,
        // reads 70% and not 69%.
        if (Node* text = scene.Get(volumes[i]->text))
            if (auto* label = text->GetComponent<Label>())
                label->SetText(fmt::format("{}%", std::lround(level * 100.0f)));
    }
    const SwitchRow* switches[] = {&_def._mute, &_def._muteWhenUnfocused, &_def._fullscreen,
                                   &_def._reducedMotion};
    for (int i = 0; i < 4; ++i) {
        const bool on = s.*SwitchOf[i];
        if (Node* text = scene.Get(switches[i]->text))
            if (auto* label = text->GetComponent<Label>()) label->SetText(on ? N_("ON") : N_("OFF"));
        if (Node* button = scene.Get(switches[i]->button))
            if (auto* image = button->GetComponent<Image>()) image->SetColor(on ? On : Off);
    }
    // Names the language in force, not the code held in the settings.
    SetText(scene, _def._language.text, std::string(CurrentLanguage().name));
    // The language has no on or off state, so its button keeps the one colour.
    if (Node* button = scene.Get(_def._language.button))
        if (auto* image = button->GetComponent<Image>()) image->SetColor(Off);
    // The text is made from the value in force even when it is not among those offered: an
    // interface scale of 110 reads "110%".
    const ChoiceRow* choices[] = {&_def._interfaceScale, &_def._frameCap};
    for (int i = 0; i < 2; ++i)
        SetText(scene, choices[i]->text, Choices[i].text(s.*Choices[i].member));
}

} // namespace lb
