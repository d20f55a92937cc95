#pragma once
// The audio player: the game's sounds by name on its two sources, with a master volume. A scene
// system, so components reach it through their scene (Scene::GetSystem<AudioPlayer>()).

#include "platform/SceneSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace lb {

class AudioPlayer : public SceneSystem {
public:
    /// Owns `bank` and `backend`; without a backend nothing is heard (a NullAudioBackend records).
    explicit AudioPlayer(SoundBank bank, std::unique_ptr<AudioBackend> backend = nullptr);

    /// Plays the clip `name` once; false (and one warning per name) when the bank has no such clip.
    bool PlayOneShot(AudioSource source, std::string_view name);
    /// Makes the clip `name` the source's looping sound; false for an unknown name.
    bool PlayLoop(AudioSource source, std::string_view name);
    /// Stops the source's looping sound (nothing when none plays).
    void Stop(AudioSource source);
    /// Name of the source's looping sound; empty when none.
    const std::string& CurrentClip(AudioSource source) const { return _current[Index(source)]; }

    /// Clamped to [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _volume; }

    const SoundBank& Bank() const { return _bank; }
    AudioBackend& Backend() { return *_backend; }

private:
    static size_t Index(AudioSource s) { return static_cast<size_t>(s); }
    const AudioClip* Clip(std::string_view name);

    SoundBank _bank;
    std::unique_ptr<AudioBackend> _backend;
    std::array<std::string, 2> _current;
    std::set<std::string, std::less<>> _unknownReported;
    float _volume = 1.0f;
};

} // namespace lb
