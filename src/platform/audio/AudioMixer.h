#pragma once
// The game's own mixer: it plays the bank's clips on voices, fades one loop into the next, sets the
// two volumes and limits the sum, and hands out the result a block at a time. A sound device pulls the
// blocks from its own thread (platform/sdl/SdlAudio.h); a headless run can pull them frame by frame
// and write them to a file.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/PeakLimiter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lb {

struct AudioMixerDef {
    int sampleRate = 22050;        // the sound bank's: a clip of another rate is read by interpolation
    int channels = 2;              // interleaved; the clips are mono and go to every channel
    size_t oneShotVoices = 22;     // a one-shot asked for when all are busy is skipped
    size_t sameClipVoices = 4;     // and one whose clip already sounds this many times: a crowd's hits
                                   // would otherwise pile up into one loud buzz
    float crossfadeSeconds = 1.2f; // a loop that replaces another, and a loop's first start
    float stopSeconds = 0.4f;      // a loop stopped fades out over this
    float volumeSeconds = 0.02f;   // a volume change glides over this, without a click
    bool limit = true;             // off only to measure what the limiter spares
    bool loopsOnWorker = true;     // a tune takes tens of milliseconds to make: off where threads are not
    PeakLimiterDef limiter;        // its rate and channels are the mixer's
};

class AudioMixer : public AudioBackend {
public:
    explicit AudioMixer(const AudioMixerDef& def = {});
    /// Waits for the tunes still being made.
    ~AudioMixer() override;

    /// The bank outlives the mixer. Each clip is made on its first play and kept.
    void PlayOneShot(AudioSource source, std::string_view name, const SoundBank& bank, AudioBus bus) override;
    void PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) override;
    void Stop(AudioSource source) override;
    void SetVolumes(float loops, float oneShots) override;
    std::string DeviceName() const override { return _name; }
    /// Names what DeviceName reports (the device that pulls the blocks).
    void SetDeviceName(std::string name) { _name = std::move(name); }

    /// Mixes the next `frames` frames into `out` (interleaved). Any thread; one at a time.
    void Render(float* out, size_t frames);
    /// The same as 16-bit samples, the form a device takes.
    void Render(int16_t* out, size_t frames);
    const AudioMixerDef& Def() const { return _def; }
    /// Voices sounding now (tests and tools).
    size_t VoiceCount() const;

private:
    using ClipPtr = std::shared_ptr<const AudioClip>;
    struct Voice {
        ClipPtr clip;
        double position = 0.0; // in the clip's samples
        double step = 1.0;     // clip samples per output frame
        AudioBus bus = AudioBus::Sound;
        int loopOf = -1;       // the source whose loop it is; -1 for a one-shot
        float fade = 1.0f;     // 0 silent .. 1 full, heard along a quarter sine
        float fadeStep = 0.0f; // per frame; below 0 the voice ends at silence
    };

    ClipPtr Clip(std::string_view name, const SoundBank& bank);
    void StartLoop(size_t source, const ClipPtr& clip); // with _voicesMutex held
    float FadeStep(float seconds) const;

    AudioMixerDef _def;
    std::string _name = "mixer";

    std::mutex _clipsMutex; // the clips made so far; the loops being made
    std::map<std::string, ClipPtr, std::less<>> _clips;
    std::set<std::string, std::less<>> _making;
    std::vector<std::thread> _workers;

    mutable std::mutex _voicesMutex; // everything below: the device's thread reads it
    std::vector<Voice> _voices;
    std::array<std::string, 2> _wanted;                            // each source's loop, as last asked for
    std::array<float, 2> _volume{1.0f, 1.0f}, _target{1.0f, 1.0f}; // per bus
    PeakLimiter _limiter;
    std::vector<float> _scratch;
};

} // namespace lb
