#pragma once
// Where the audio player's sounds go: a sound device (see platform/sdl/SdlAudio.h) or nowhere
// (NullAudioBackend), behind the same few calls.

#include "platform/audio/SoundBank.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lb {

/// The game's two sources: gameplay (effects and the background loop) and interface (clicks).
enum class AudioSource { Gameplay, Interface };
/// Which volume a sound follows: the music's (every loop) or the sound's (one-shots, as a rule).
enum class AudioBus { Music, Sound };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Plays the sound `name` of `bank` once on `source`, over whatever plays there, at the volume of
    /// `bus`. A backend that needs the samples asks the bank for them; the bank outlives the backend.
    virtual void PlayOneShot(AudioSource source, std::string_view name, const SoundBank& bank,
                             AudioBus bus) = 0;
    /// Makes the sound `name` the source's own, looping until Stop; replaces the previous one.
    virtual void PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) = 0;
    /// Stops the source's looping sound; one-shots ring out.
    virtual void Stop(AudioSource source) = 0;
    /// Volumes of the looping sounds and of the one-shots: 0 silent, 1 full.
    virtual void SetVolumes(float loops, float oneShots) = 0;
    /// The device the sound goes to, as the log's header names it.
    virtual std::string DeviceName() const { return "none"; }
};

/// One call that reached the null backend.
struct PlayedSound {
    enum class Kind { OneShot, Loop, Stop };
    Kind kind;
    AudioSource source;
    std::string clip; // empty for Stop
    float volume;     // what the backend's volume for that sound's bus was
    bool operator==(const PlayedSound&) const = default;
};

/// No device: remembers the last sounds it was asked to play, for headless runs and tests, and never
/// makes their samples. Only the last Kept are held, so a long run does not grow with every sound.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t Kept = 64;

    void PlayOneShot(AudioSource source, std::string_view name, const SoundBank&, AudioBus bus) override {
        Remember({PlayedSound::Kind::OneShot, source, std::string(name),
                  bus == AudioBus::Music ? _loops : _oneShots});
    }
    void PlayLoop(AudioSource source, std::string_view name, const SoundBank&) override {
        Remember({PlayedSound::Kind::Loop, source, std::string(name), _loops});
    }
    void Stop(AudioSource source) override { Remember({PlayedSound::Kind::Stop, source, {}, _loops}); }
    void SetVolumes(float loops, float oneShots) override {
        _loops = loops;
        _oneShots = oneShots;
    }

    /// The last calls, oldest first; at most Kept.
    const std::vector<PlayedSound>& Played() const { return _played; }
    /// Every call since the start or the last Clear.
    size_t Count() const { return _count; }
    void Clear() {
        _played.clear();
        _count = 0;
    }

private:
    void Remember(PlayedSound sound) {
        if (_played.size() == Kept) _played.erase(_played.begin());
        _played.push_back(std::move(sound));
        ++_count;
    }

    std::vector<PlayedSound> _played;
    size_t _count = 0;
    float _loops = 1.0f;
    float _oneShots = 1.0f;
};

} // namespace lb
