/*
 * Turns play requests into voices and sums them, block by block, into interleaved output. Requests
 * get their clip from a cache that is filled on first use and then add a voice; Render advances
 * the voices, drops the finished ones and limits the sum. Two mutexes split the state: _clipsMutex
 * covers the clips and the loops being made, _voicesMutex the voices, volumes and wanted loops. No
 * method holds both at once, and clips are made under neither, so a slow synthesis does not stall
 * Render.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace lb {
namespace {

size_t BusIndex(AudioBus bus) {
    return static_cast<size_t>(bus);
}

// Linear between the clip's samples; a loop reads on from its start, a one-shot into silence.
float Sample(const AudioClip& clip, double position, bool loop) {
    const size_t size = clip.samples.size();
    const size_t i = static_cast<size_t>(position);
    const float t = static_cast<float>(position - static_cast<double>(i));
    // `size` stands for silence past the end. In a clip of 4 samples, position 3.25 blends three
    // quarters of sample 3 with a quarter of sample 0 in a loop, or of silence in a one-shot. The
    // position must be below the size.
    const size_t next = i + 1 < size ? i + 1 : (loop ? 0 : size);
    const float a = clip.samples[i] / 32768.0f;
    const float b = next < size ? clip.samples[next] / 32768.0f : 0.0f;
    return a + (b - a) * t;
}

} // namespace

AudioMixer::AudioMixer(const AudioMixerDef& def)
    : _def(def), _limiter([&] {
          // The limiter takes the mixer's rate and channels, whatever def.limiter says, because
          // its window is counted in frames of this output.
          PeakLimiterDef limiter = def.limiter;
          limiter.sampleRate = def.sampleRate;
          limiter.channels = def.channels;
          return limiter;
      }()) {}

AudioMixer::~AudioMixer() {
    // A worker uses this mixer's members, so all are joined before the members are destroyed.
    for (std::thread& worker : _workers)
        worker.join();
}

// The share of a full 0 to 1 change made per frame: 0.02 s at 22050 Hz is 441 frames, so 1/441.
// The floor of one frame turns a zero duration into an immediate change instead of a division by
// zero.
float AudioMixer::FadeStep(float seconds) const {
    return 1.0f / std::max(1.0f, seconds * static_cast<float>(_def.sampleRate));
}

AudioMixer::ClipPtr AudioMixer::Clip(std::string_view name, const SoundBank& bank) {
    {
        std::lock_guard lock(_clipsMutex);
        if (const auto it = _clips.find(name); it != _clips.end()) return it->second;
    }
    // No lock is held here, so two threads may make the same clip at once; emplace then keeps the
    // first and both get that pointer, which the comparisons of v.clip rely on. A failed or empty
    // clip is cached as null and not tried again.
    std::optional<AudioClip> made = bank.Synthesise(name);
    ClipPtr clip =
        made && !made->samples.empty() ? std::make_shared<const AudioClip>(std::move(*made)) : nullptr;
    std::lock_guard lock(_clipsMutex);
    return _clips.emplace(std::string(name), clip).first->second;
}

void AudioMixer::PlayOneShot(AudioSource, std::string_view name, const SoundBank& bank, AudioBus bus) {
    const ClipPtr clip = Clip(name, bank);
    if (!clip) return;
    std::lock_guard lock(_voicesMutex);
    size_t busy = 0, same = 0;
    for (const Voice& v : _voices) {
        busy += v.loopOf < 0;
        same += v.loopOf < 0 && v.clip == clip;
    }
    if (busy >= _def.oneShotVoices || same >= _def.sameClipVoices) return;
    _voices.push_back(
        {clip, 0.0, static_cast<double>(clip->sampleRate) / _def.sampleRate, bus, -1, 1.0f, 0.0f});
}

void AudioMixer::StartLoop(size_t source, const ClipPtr& clip) {
    const float crossfade = FadeStep(_def.crossfadeSeconds);
    // A voice already fading out is passed over, so a loop asked for again during its own fade
    // starts anew from its beginning.
    for (Voice& v : _voices)
        if (v.loopOf == static_cast<int>(source) && v.fadeStep >= 0.0f) {
            if (v.clip == clip) return; // already its loop: it plays on
            v.fadeStep = -crossfade;
        }
    _voices.push_back({clip, 0.0, static_cast<double>(clip->sampleRate) / _def.sampleRate, AudioBus::Music,
                       static_cast<int>(source), 0.0f, crossfade});
}

void AudioMixer::PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) {
    const size_t s = static_cast<size_t>(source);
    {
        // Written before the clips are looked up: a worker stores its clip first and reads _wanted
        // afterwards, so at least one side sees the other and starts the loop. If both do,
        // StartLoop ignores the repeat.
        std::lock_guard lock(_voicesMutex);
        _wanted[s] = name;
    }
    ClipPtr ready;
    {
        std::lock_guard lock(_clipsMutex);
        if (const auto it = _clips.find(name); it != _clips.end())
            ready = it->second;
        else if (_def.loopsOnWorker) {
            if (_making.insert(std::string(name)).second)
                _workers.emplace_back([this, loop = std::string(name), &bank] {
                    const ClipPtr clip = Clip(loop, bank);
                    {
                        std::lock_guard done(_clipsMutex);
                        _making.erase(loop);
                    }
                    std::lock_guard voices(_voicesMutex);
                    for (size_t other = 0; other < _wanted.size(); ++other)
                        if (clip && _wanted[other] == loop) StartLoop(other, clip);
                });
            return; // it starts when made, unless another loop or a stop came meanwhile
        }
    }
    if (!ready) ready = Clip(name, bank);
    if (!ready) return;
    std::lock_guard lock(_voicesMutex);
    if (_wanted[s] == name) StartLoop(s, ready);
}

void AudioMixer::Stop(AudioSource source) {
    const int s = static_cast<int>(source);
    std::lock_guard lock(_voicesMutex);
    _wanted[static_cast<size_t>(s)].clear();
    for (Voice& v : _voices)
        if (v.loopOf == s && v.fadeStep >= 0.0f) v.fadeStep = -FadeStep(_def.stopSeconds);
}

void AudioMixer::SetVolumes(float loops, float oneShots) {
    std::lock_guard lock(_voicesMutex);
    _target[BusIndex(AudioBus::Music)] = math::Clamp01(loops);
    _target[BusIndex(AudioBus::Sound)] = math::Clamp01(oneShots);
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(_voicesMutex);
    return _voices.size();
}

void AudioMixer::Render(float* out, size_t frames) {
    const size_t channels = static_cast<size_t>(std::max(1, _def.channels));
    std::fill(out, out + frames * channels, 0.0f);
    std::lock_guard lock(_voicesMutex);
    // A volume glides toward its target by a fixed amount a frame.
    const float glide = FadeStep(_def.volumeSeconds);
    for (Voice& v : _voices) {
        const size_t bus = BusIndex(v.bus);
        // Each voice runs through the bus's glide from the same starting value; _volume itself
        // moves once, after all the voices, by the same total.
        float volume = _volume[bus];
        const float target = _target[bus];
        const bool loop = v.loopOf >= 0;
        const double size = static_cast<double>(v.clip->samples.size());
        for (size_t f = 0; f < frames; ++f) {
            if (!loop && v.position >= size) break;
            if (v.fadeStep != 0.0f) {
                v.fade = math::Clamp01(v.fade + v.fadeStep);
                if (v.fade <= 0.0f) break;
                if (v.fade >= 1.0f && v.fadeStep > 0.0f) v.fadeStep = 0.0f;
            }
            volume += std::clamp(target - volume, -glide, glide);
            // Halfway through a crossfade both loops are at sin(45°) = 0.707, and the squares add
            // up to 1, so the power stays even.
            const float shape = v.fade >= 1.0f ? 1.0f : std::sin(v.fade * math::Pi * 0.5f);
            const float s = Sample(*v.clip, v.position, loop) * volume * shape;
            for (size_t c = 0; c < channels; ++c)
                out[f * channels + c] += s;
            v.position += v.step;
            if (loop && v.position >= size) v.position -= size;
        }
    }
    for (size_t bus = 0; bus < _volume.size(); ++bus) {
        const float step = glide * static_cast<float>(frames);
        _volume[bus] += std::clamp(_target[bus] - _volume[bus], -step, step);
    }
    // A loop just added may also be at fade 0, but its fadeStep is above 0, so it stays.
    std::erase_if(_voices, [](const Voice& v) {
        return (v.fadeStep < 0.0f && v.fade <= 0.0f) ||
               (v.loopOf < 0 && v.position >= static_cast<double>(v.clip->samples.size()));
    });
    if (_def.limit) _limiter.Process(out, frames);
}

void AudioMixer::Render(int16_t* out, size_t frames) {
    const size_t samples = frames * static_cast<size_t>(std::max(1, _def.channels));
    if (_scratch.size() < samples) _scratch.resize(samples);
    Render(_scratch.data(), frames);
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::lround(math::Clamp(_scratch[i], -1.0f, 1.0f) * 32767.0f));
}

} // namespace lb
