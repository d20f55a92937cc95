#include "platform/sdl/SdlAudio.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fmt/format.h>

#include <map>
#include <string>

namespace lb {
namespace {

// Channels 0 and 1 hold the two sources' loops; one-shots take any other free channel.
constexpr int LoopChannels = 2;
constexpr int MixChannels = 24;

int LoopChannel(AudioSource source) {
    return static_cast<int>(source);
}

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(std::string device) : _device(std::move(device)) {}
    ~SdlAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayOneShot(AudioSource, std::string_view name, const SoundBank& bank) override {
        if (Mix_Chunk* chunk = Chunk(name, bank)) Mix_PlayChannel(-1, chunk, 0); // no free channel: skipped
    }

    void PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) override {
        if (Mix_Chunk* chunk = Chunk(name, bank)) Mix_PlayChannel(LoopChannel(source), chunk, -1);
    }

    void Stop(AudioSource source) override { Mix_HaltChannel(LoopChannel(source)); }

    void SetVolumes(float loops, float oneShots) override {
        auto level = [](float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); };
        Mix_Volume(-1, level(oneShots));
        for (int channel = 0; channel < LoopChannels; ++channel) Mix_Volume(channel, level(loops));
    }

    std::string DeviceName() const override { return _device; }

private:
    // Made on first use; the device's copy is the only one kept.
    Mix_Chunk* Chunk(std::string_view name, const SoundBank& bank) {
        if (auto it = _chunks.find(name); it != _chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (const std::optional<AudioClip> clip = bank.Synthesise(name)) {
            const std::vector<uint8_t> wav = EncodeWav(*clip);
            // Loading converts to whatever format the device opened with.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (!chunk) Log::Warning("Audio: sound \"{}\" not loaded: {}", name, Mix_GetError());
        }
        _chunks.emplace(name, chunk);
        return chunk;
    }

    std::map<std::string, Mix_Chunk*, std::less<>> _chunks; // null for a clip that failed to load
    std::string _device;
};

// The default output's name where the audio driver tells it, else the driver's.
std::string DefaultDeviceName() {
    char* name = nullptr;
    SDL_AudioSpec format{};
    std::string out = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
    if (SDL_GetDefaultAudioInfo(&name, &format, 0) == 0 && name) {
        out += fmt::format(": {}", name);
        SDL_free(name);
    } else {
        out += ": default";
    }
    return out;
}

} // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("Audio: no sound device ({}); playing silently", SDL_GetError());
        return std::make_unique<NullAudioBackend>();
    }
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info("Audio: no sound device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    Mix_AllocateChannels(MixChannels);
    Mix_ReserveChannels(LoopChannels);
    return std::make_unique<SdlAudioBackend>(DefaultDeviceName());
}

} // namespace lb
