/*
 * Routes one-shots, interface sounds and the background loop to the scene's AudioPlayer, looked up
 * anew on each call. A delayed background start lives in one routine handle, which both a new
 * start and a stop cancel first. Update polls the gameplay source and starts the menu loop after
 * enough unscaled quiet time.
 */
#include "presentation/SoundManager.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"

namespace lb {

void SoundManager::PlayOneShotTargetAudio(std::string_view clip) {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>()) audio->PlayOneShot(AudioSource::Gameplay, clip);
}

void SoundManager::PlayInterface(std::string_view clip) {
    if (clip.empty()) return;
    if (auto* audio = GetScene().GetSystem<AudioPlayer>()) audio->PlayOneShot(AudioSource::Interface, clip);
}

void SoundManager::PlayButtonClickSoundTapDown() {
    PlayInterface(_def._btnClickSoundTapDown);
}

void SoundManager::PlayButtonClickSoundTapUp() {
    PlayInterface(_def._btnClickSoundTapUp);
}

void SoundManager::PlayInterfaceSound(InterfaceSound sound) {
    const auto index = static_cast<size_t>(sound);
    // The enum's value is the index; one past the table is ignored rather than read out of bounds.
    if (index < _def._interfaceSounds.size()) PlayInterface(_def._interfaceSounds[index]);
}

void SoundManager::PlayVolumeSample(bool music) {
    if (auto* audio = GetScene().GetSystem<AudioPlayer>())
        audio->PlayOneShot(AudioSource::Interface, _def._volumeSample,
                           music ? AudioBus::Music : AudioBus::Sound);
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

// Takes its own string, because the caller's view may be gone by the time the delay ends.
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
    // If another clip is looping by now it keeps playing, so a late stop for an old clip cannot
    // cut off its successor.
    if (audio && audio->CurrentClip(AudioSource::Gameplay) == clip) audio->Stop(AudioSource::Gameplay);
}

void SoundManager::Update() {
    auto* audio = GetScene().GetSystem<AudioPlayer>();
    if (!audio || _def._menuMusic.empty()) return;
    if (!audio->CurrentClip(AudioSource::Gameplay).empty()) {
        _quietSeconds = 0.0f;
        return;
    }
    // The mixer fades the battle's music out; the menu's comes in once the victory or defeat has sounded.
    _quietSeconds += GetTime().UnscaledDeltaTime();
    // While the bank lacks the clip the test simply repeats on later updates, so a clip that
    // arrives late still starts.
    if (_quietSeconds >= _def._menuMusicRest && audio->Bank().Has(_def._menuMusic))
        audio->PlayLoop(AudioSource::Gameplay, _def._menuMusic);
}

} // namespace lb
