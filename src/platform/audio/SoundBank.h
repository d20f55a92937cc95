#pragma once
// The game's sounds, from the recipes of a sounds file (assets/data/sounds.json): short effects built
// of a few voices, and looping tunes written as note lists. Every recipe is checked when the file is
// read; the samples are made only when a sound device asks for them.
//
// Effect: {"volume": v, "voices": [{"wave": "sine|square|triangle|saw|noise", "from": Hz, "to": Hz,
//          "start": s, "length": s, "attack": s, "volume": v}, ...]}
// Tune:   {"tempo": beats per minute, "step": beats per note, "volume": v,
//          "tracks": [{"wave": ..., "volume": v, "decay": per second, "notes": "A2 - C#3:2 Bb3 ..."}]}
//         A note is a name and octave, "-" a rest; ":N" makes it last N steps.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

/// 16-bit samples of one sound: mono, as the bank makes them, or interleaved (a recorded mix).
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    int channels = 1;

    float Seconds() const {
        return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / (sampleRate * channels);
    }
};

enum class SoundWave { Sine, Square, Triangle, Saw, Noise };

/// One voice of a recipe, checked and in samples: a wave gliding from `from` to `to` Hz.
struct SoundVoice {
    SoundWave wave = SoundWave::Sine;
    size_t at = 0; // first sample
    double from = 0.0, to = 0.0, length = 0.0, attack = 0.0, decay = 0.0;
    float volume = 1.0f;
};

class SoundBank {
public:
    SoundBank() = default;

    /// Reads and checks the sounds file at `path`. On failure: nothing, and `error` holds one line
    /// naming the file and the field.
    static std::optional<SoundBank> Load(const std::string& path, std::string& error);
    /// The same from parsed JSON; `file` names the source in messages.
    static std::optional<SoundBank> FromJson(const nlohmann::json& doc, std::string_view file,
                                             std::string& error);

    /// Whether the bank has a sound named `name`.
    bool Has(std::string_view name) const;
    /// The samples of `name`, made afresh at each call (the caller keeps them); nothing for an
    /// unknown name.
    std::optional<AudioClip> Synthesise(std::string_view name) const;
    /// Adds or replaces a clip whose samples are ready (tests and tools).
    void Add(AudioClip clip);
    std::vector<std::string> Names() const;
    int SampleRate() const { return _sampleRate; }

private:
    struct Sound {
        std::vector<SoundVoice> voices;
        std::optional<size_t> samples; // a tune's exact length; an effect ends with its last voice
        std::optional<AudioClip> ready;
    };

    int _sampleRate = 22050;
    std::map<std::string, Sound, std::less<>> _sounds;
};

/// The clip as a WAV file in memory (PCM, 16-bit), the form audio devices and sound tools load.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

} // namespace lb
