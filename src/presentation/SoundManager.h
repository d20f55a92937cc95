#pragma once
// The game's two audio sources: one-shots and the looping background on the gameplay source, button
// clicks and the interface's other sounds on the interface source. Whenever no background loops (no
// battle music), the quiet menu music comes in after a short rest; a battle's music later fades it
// out. Plays through the scene's AudioPlayer; silent without one.

#include "config/SceneServices.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace lb {

struct SoundManagerDef {
    std::string _btnClickSoundTapDown = "click_down";
    std::string _btnClickSoundTapUp = "click_up";
    /// The sound of each InterfaceSound, in its order (None: nothing).
    std::array<std::string, 7> _interfaceSounds{"",        "click_down", "tab",        "purchase",
                                                "refused", "popup_open", "popup_close"};
    std::string _volumeSample = "volume_sample";
    std::string _menuMusic = "menu"; // empty: no menu music
    float _menuMusicRest = 1.5f;     // seconds of real time without music before it starts
};

/// One per scene, on the node SceneReferences::SoundManager names.
class SoundManager : public Component, public ISoundPlayer {
public:
    explicit SoundManager(SoundManagerDef def = {}) : _def(std::move(def)) {}

    void PlayOneShotTargetAudio(std::string_view clip) override;
    /// Loops `clip` now (delay 0) or after `delay` seconds of real time. A newer call replaces a start
    /// still pending, so only the last one can begin.
    void PlayBackgroundTargetAudio(std::string_view clip, float delay) override;
    /// Cancels a pending start, then stops the gameplay loop if `clip` is what it plays.
    void StopBackgroundTargetAudio(std::string_view clip) override;
    void PlayButtonClickSoundTapDown() override;
    void PlayButtonClickSoundTapUp() override;
    void PlayInterfaceSound(InterfaceSound sound) override;
    void PlayVolumeSample(bool music) override;

protected:
    void Update() override;

private:
    Routine StartBackgroundAfter(std::string clip, float delay);
    void StartBackground(std::string_view clip);
    void PlayInterface(std::string_view clip);

    SoundManagerDef _def;
    RoutineHandle _playSoundDelay;
    float _quietSeconds = 0.0f; // real time since the gameplay source last looped something
};

} // namespace lb
