#include "presentation/SoundManager.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"

namespace lb {

void SoundManager::PlayOneShotTargetAudio(std::string_view clip) {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>()) audio->PlayOneShot(AudioSource::Gameplay, clip);
}

void SoundManager::PlayButtonClickSoundTapDown() {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>())
        audio->PlayOneShot(AudioSource::Interface, _def._btnClickSoundTapDown);
}

void SoundManager::PlayButtonClickSoundTapUp() {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>())
        audio->PlayOneShot(AudioSource::Interface, _def._btnClickSoundTapUp);
}

void SoundManager::PlayBackgroundTargetAudio(std::string_view clip, float delay) {
    // An older pending start would otherwise begin later and could no longer be stopped.
    StopRoutine(_playSoundDelay);
    _playSoundDelay = {};
    if (delay <= 0.0f)
        StartBackground(clip);
    else
        _playSoundDelay = StartRoutine(StartBackgroundAfter(std::string(clip), delay));
}

Routine SoundManager::StartBackgroundAfter(std::string clip, float delay) {
    co_await wait::RealSeconds{delay};
    StartBackground(clip);
}

void SoundManager::StartBackground(std::string_view clip) {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>()) audio->PlayLoop(AudioSource::Gameplay, clip);
}

void SoundManager::StopBackgroundTargetAudio(std::string_view clip) {
    StopRoutine(_playSoundDelay);
    _playSoundDelay = {};
    auto* audio = GetScene().GetSystem<AudioPlayer>();
    if (audio && audio->CurrentClip(AudioSource::Gameplay) == clip) audio->Stop(AudioSource::Gameplay);
}

} // namespace lb
