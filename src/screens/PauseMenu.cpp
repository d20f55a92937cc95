#include "screens/PauseMenu.h"
#include "platform/files/Catalogue.h"

#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "platform/core/Log.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "screens/SettingsPanel.h"

namespace lb {
namespace {

constexpr float BoostedSpeed = 1.5f;

float GameSpeed() {
    return Cheating::Instance() ? Cheating::Instance()->GetTimeScale() : 1.0f;
}

// Back through the game's own hooks; the console's odd speeds through its own.
void GiveBackSpeed(float speed) {
    if (speed == 1.0f)
        Cheating::PauseGame(false);
    else if (speed == BoostedSpeed)
        Cheating::BoostSpeedGame(true);
    else if (Cheating* cheating = Cheating::Instance())
        cheating->SetTimeScale(speed);
}

} // namespace

void PauseMenu::Awake() {
    Scene& scene = GetScene();
    WireButton(scene, _def._resumeBtn, true, [this] { Resume(); });
    WireButton(scene, _def._settingsBtn, true, [this] {
        if (Node* node = GetScene().Get(_def._settingsUI))
            if (auto* settings = node->GetComponent<SettingsPanel>()) settings->Show();
    });
    WireButton(scene, _def._quitBtn, true, [this] { Quit(); });
    WireButton(scene, _def._confirmQuitBtn, true, [this] {
        Log::Info("The player quit during a battle");
        GetScene().RequestQuit();
    });
    WireButton(scene, _def._cancelQuitBtn, true, [this] { SetShown(_def._quitConfirm, false); });
}

bool PauseMenu::IsOpen() const {
    return Shown(_def._menuPanel);
}

void PauseMenu::Open() {
    if (IsOpen()) return;
    const bool battle = Game::GetGameBegin();
    if (Node* title = GetScene().Get(_def._textTitle))
        if (auto* label = title->GetComponent<Label>()) label->SetText(battle ? N_("Paused") : N_("Menu"));
    SetShown(_def._menuPanel, true);
    // Only a running game is paused here; a pause already in force belongs to whoever set it.
    if (battle && GameSpeed() != 0.0f) {
        _speedToGiveBack = GameSpeed();
        _holding = true;
        Cheating::PauseGame(true);
    }
}

void PauseMenu::Resume() {
    if (Node* node = GetScene().Get(_def._settingsUI))
        if (auto* settings = node->GetComponent<SettingsPanel>()) settings->Hide();
    SetShown(_def._quitConfirm, false);
    SetShown(_def._menuPanel, false);
    if (!_holding) return;
    _holding = false;
    if (GameSpeed() == 0.0f) GiveBackSpeed(_speedToGiveBack);
}

void PauseMenu::Quit() {
    if (Game::GetGameBegin()) {
        SetShown(_def._quitConfirm, true);
        return;
    }
    Log::Info("The player quit");
    GetScene().RequestQuit();
}

void PauseMenu::Update() {
    const Input* input = GetScene().GetSystem<Input>();
    // B and Start are a gamepad's Escape; a popup's way back has taken them already (UiFocus).
    if (input &&
        (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::PadB) || input->GetKeyDown(Key::PadStart)))
        OnEscape();
    if (input && input->FocusLostThisFrame() && Game::GetGameBegin()) Open();
    if (_holding) KeepHold();
}

// Escape backs out one level at a time: the settings page, the question, then the menu itself.
void PauseMenu::OnEscape() {
    Node* page = GetScene().Get(_def._settingsUI);
    auto* settings = page ? page->GetComponent<SettingsPanel>() : nullptr;
    if (settings && settings->IsShown())
        settings->Hide();
    else if (Shown(_def._quitConfirm))
        SetShown(_def._quitConfirm, false);
    else if (IsOpen())
        Resume();
    else
        Open();
}

// Something of the game's own changed the speed under the menu (the boost running out sets normal
// speed): that becomes the speed to give back, and the game stays paused while the menu is up. A
// battle that ended meanwhile set its own speed, which stands.
void PauseMenu::KeepHold() {
    const float speed = GameSpeed();
    if (speed == 0.0f) return;
    if (!Game::GetGameBegin()) {
        _holding = false;
        return;
    }
    _speedToGiveBack = speed;
    Cheating::PauseGame(true);
}

void PauseMenu::SetShown(NodeHandle handle, bool shown) {
    if (Node* node = GetScene().Get(handle)) node->SetActive(shown);
}

bool PauseMenu::Shown(NodeHandle handle) const {
    const Node* node = GetScene().Get(handle);
    return node && node->ActiveSelf();
}

} // namespace lb
