#pragma once
// The game's two audio sources: one-shots and the looping background on the gameplay source, button
// clicks on the interface source. Plays through the scene's AudioPlayer; silent without one.

#include "config/SceneServices.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace lb {

struct SoundManagerDef {
    std::string _btnClickSoundTapDown = "click_down";
    std::string _btnClickSoundTapUp = "click_up";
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

private:
    Routine StartBackgroundAfter(std::string clip, float delay);
    void StartBackground(std::string_view clip);

    SoundManagerDef _def;
    RoutineHandle _playSoundDelay;
};

} // namespace lb
