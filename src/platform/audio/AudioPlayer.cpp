/*
 * Checks each sound name against the bank and passes known ones to the backend, keeping the name
 * of each source's loop. The volume setters store clamped values and end in ApplyVolumes, which
 * folds them into the two levels a backend takes. The volumes multiply, so none can raise another.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace lb {

AudioPlayer::AudioPlayer(SoundBank bank, std::unique_ptr<AudioBackend> backend)
    : _bank(std::move(bank)), _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

bool AudioPlayer::Known(std::string_view name) {
    if (_bank.Has(name)) return true;
    // insert reports true only for a new name, so a sound asked for every frame warns once.
    if (_unknownReported.insert(std::string(name)).second) Log::Warning("Audio: no sound named \"{}\"", name);
    return false;
}

bool AudioPlayer::PlayOneShot(AudioSource source, std::string_view name, AudioBus bus) {
    if (!Known(name)) return false;
    _backend->PlayOneShot(source, name, _bank, bus);
    return true;
}

bool AudioPlayer::PlayLoop(AudioSource source, std::string_view name) {
    if (!Known(name)) return false;
    _current[Index(source)] = name;
    _backend->PlayLoop(source, _current[Index(source)], _bank);
    return true;
}

void AudioPlayer::Stop(AudioSource source) {
    if (_current[Index(source)].empty()) return;
    _backend->Stop(source);
    _current[Index(source)].clear();
}

void AudioPlayer::SetMasterVolume(float volume) {
    _volume = math::Clamp01(volume);
    ApplyVolumes();
}

void AudioPlayer::SetMix(const AudioMix& mix) {
    _mix = {math::Clamp01(mix.master), math::Clamp01(mix.music), math::Clamp01(mix.sound), mix.muted};
    ApplyVolumes();
}

void AudioPlayer::ApplyVolumes() {
    // With volume 0.5, master 0.8, music 0.5 and sound 1, loops get 0.2 and one-shots 0.4. Muting
    // leaves the settings stored.
    const float common = _mix.muted ? 0.0f : _volume * _mix.master;
    _backend->SetVolumes(common * _mix.music, common * _mix.sound);
}

} // namespace lb
