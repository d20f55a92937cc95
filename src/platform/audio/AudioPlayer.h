#pragma once
// The audio player: the game's sounds by name on its two sources, with a master volume. A scene
// system, so components reach it through their scene (Scene::GetSystem<AudioPlayer>()).

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/scene/SceneSystem.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace lb {

/// The player's own volumes, over the game's: music is the looping sound, sound every one-shot.
struct AudioMix {
    float master = 1.0f;
    float music = 1.0f;
    float sound = 1.0f;
    bool muted = false;
    bool operator==(const AudioMix&) const = default;
};

class AudioPlayer : public SceneSystem {
public:
    /// Owns `bank` and `backend`; without a backend nothing is heard (a NullAudioBackend records).
    explicit AudioPlayer(SoundBank bank, std::unique_ptr<AudioBackend> backend = nullptr);

    /// Plays the clip `name` once at the volume of `bus`; false (and one warning per name) when the
    /// bank has no such clip.
    bool PlayOneShot(AudioSource source, std::string_view name, AudioBus bus = AudioBus::Sound);
    /// Makes the clip `name` the source's looping sound; false for an unknown name.
    bool PlayLoop(AudioSource source, std::string_view name);
    /// Stops the source's looping sound (nothing when none plays).
    void Stop(AudioSource source);
    /// Name of the source's looping sound; empty when none.
    const std::string& CurrentClip(AudioSource source) const { return _current[Index(source)]; }

    /// The game's own volume (an advertisement silences the game with it); clamped to [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _volume; }
    /// The player's settings, applied on top of the master volume; each volume clamped to [0, 1].
    void SetMix(const AudioMix& mix);
    const AudioMix& Mix() const { return _mix; }

    const SoundBank& Bank() const { return _bank; }
    AudioBackend& Backend() { return *_backend; }

private:
    static size_t Index(AudioSource s) { return static_cast<size_t>(s); }
    bool Known(std::string_view name);
    void ApplyVolumes();

    SoundBank _bank; // declared first: the backend may read it until it is gone
    std::unique_ptr<AudioBackend> _backend;
    std::array<std::string, 2> _current;
    std::set<std::string, std::less<>> _unknownReported;
    float _volume = 1.0f;
    AudioMix _mix;
};

} // namespace lb
