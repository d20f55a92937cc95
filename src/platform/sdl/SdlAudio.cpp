#include "platform/sdl/SdlAudio.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fmt/format.h>

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lb {
namespace {

// SDL_mixer is opened with the sound device (see SdlLibrary.h): only the window plays sound.
struct MixerApi {
    decltype(Mix_OpenAudio)* OpenAudio = nullptr;
    decltype(Mix_CloseAudio)* CloseAudio = nullptr;
    decltype(Mix_AllocateChannels)* AllocateChannels = nullptr;
    decltype(Mix_ReserveChannels)* ReserveChannels = nullptr;
    decltype(Mix_LoadWAV_RW)* LoadWAV_RW = nullptr;
    decltype(Mix_FreeChunk)* FreeChunk = nullptr;
    decltype(Mix_PlayChannelTimed)* PlayChannelTimed = nullptr;
    decltype(Mix_HaltChannel)* HaltChannel = nullptr;
    decltype(Mix_Volume)* Volume = nullptr;
};

const MixerApi* Mixer(std::string& error) {
    static SdlLibrary library(LB_SDL_MIXER_FILE);
    static const MixerApi api = [] {
        MixerApi a;
        LB_SDL_RESOLVE(library, a.OpenAudio, Mix_OpenAudio);
        LB_SDL_RESOLVE(library, a.CloseAudio, Mix_CloseAudio);
        LB_SDL_RESOLVE(library, a.AllocateChannels, Mix_AllocateChannels);
        LB_SDL_RESOLVE(library, a.ReserveChannels, Mix_ReserveChannels);
        LB_SDL_RESOLVE(library, a.LoadWAV_RW, Mix_LoadWAV_RW);
        LB_SDL_RESOLVE(library, a.FreeChunk, Mix_FreeChunk);
        LB_SDL_RESOLVE(library, a.PlayChannelTimed, Mix_PlayChannelTimed);
        LB_SDL_RESOLVE(library, a.HaltChannel, Mix_HaltChannel);
        LB_SDL_RESOLVE(library, a.Volume, Mix_Volume);
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

// Channels 0 and 1 hold the two sources' loops; one-shots take any other free channel.
constexpr int LoopChannels = 2;
constexpr int MixChannels = 24;

int LoopChannel(AudioSource source) {
    return static_cast<int>(source);
}

// One-shots are short and made on the spot; a loop (a tune: tens of milliseconds to make) is made on a
// worker thread and starts when it is ready, unless another loop or a stop came meanwhile.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend(const MixerApi& mix, std::string device) : _mix(mix), _device(std::move(device)) {}
    ~SdlAudioBackend() override {
        for (std::thread& worker : _workers)
            worker.join();
        _mix.HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            _mix.FreeChunk(chunk);
        _mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayOneShot(AudioSource, std::string_view name, const SoundBank& bank) override {
        std::lock_guard lock(_mutex);
        ReportFailures();
        auto it = _chunks.find(name);
        if (it == _chunks.end()) it = Keep(std::string(name), Load(name, bank));
        if (it->second) _mix.PlayChannelTimed(-1, it->second, 0, -1); // no free channel: skipped
    }

    void PlayLoop(AudioSource source, std::string_view name, const SoundBank& bank) override {
        std::lock_guard lock(_mutex);
        ReportFailures();
        const int channel = LoopChannel(source);
        _wanted[static_cast<size_t>(channel)] = name;
        if (const auto it = _chunks.find(name); it != _chunks.end()) {
            if (it->second) _mix.PlayChannelTimed(channel, it->second, -1, -1);
            return;
        }
        if (!_loading.insert(std::string(name)).second) return; // already on its way
        _workers.emplace_back([this, loop = std::string(name), &bank] {
            Mix_Chunk* chunk = Load(loop, bank);
            std::lock_guard done(_mutex);
            _loading.erase(loop);
            Keep(loop, chunk);
            for (int c = 0; c < LoopChannels; ++c)
                if (chunk && _wanted[static_cast<size_t>(c)] == loop) _mix.PlayChannelTimed(c, chunk, -1, -1);
        });
    }

    void Stop(AudioSource source) override {
        std::lock_guard lock(_mutex);
        _wanted[static_cast<size_t>(LoopChannel(source))].clear();
        _mix.HaltChannel(LoopChannel(source));
    }

    void SetVolumes(float loops, float oneShots) override {
        auto level = [](float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); };
        _mix.Volume(-1, level(oneShots));
        for (int channel = 0; channel < LoopChannels; ++channel)
            _mix.Volume(channel, level(loops));
    }

    std::string DeviceName() const override { return _device; }

private:
    // The device's copy is the only one kept; null when the sound could not be made or loaded. Runs on
    // either thread: it only reads the bank and the device's format.
    Mix_Chunk* Load(std::string_view name, const SoundBank& bank) {
        const std::optional<AudioClip> clip = bank.Synthesise(name);
        if (!clip) return nullptr;
        const std::vector<uint8_t> wav = EncodeWav(*clip);
        // Loading converts to whatever format the device opened with.
        Mix_Chunk* chunk = _mix.LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            std::lock_guard lock(_failuresMutex);
            _failures.push_back(fmt::format("Audio: sound \"{}\" not loaded: {}", name, SDL_GetError()));
        }
        return chunk;
    }

    // Called with _mutex held.
    std::map<std::string, Mix_Chunk*, std::less<>>::iterator Keep(std::string name, Mix_Chunk* chunk) {
        return _chunks.emplace(std::move(name), chunk).first;
    }

    // The log is the main thread's: a worker's failures wait for its next call.
    void ReportFailures() {
        std::lock_guard lock(_failuresMutex);
        for (const std::string& failure : _failures)
            Log::Warning("{}", failure);
        _failures.clear();
    }

    const MixerApi& _mix;
    std::mutex _mutex; // the chunks, the loops wanted, the loops being made, the channels' starts
    std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
    std::array<std::string, LoopChannels> _wanted; // per loop channel
    std::set<std::string, std::less<>> _loading;
    std::vector<std::thread> _workers;
    std::mutex _failuresMutex;
    std::vector<std::string> _failures;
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
    std::string error;
    const MixerApi* mix = Mixer(error);
    if (!mix || mix->OpenAudio(sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info("Audio: no sound device ({}); playing silently", mix ? SDL_GetError() : error.c_str());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    mix->AllocateChannels(MixChannels);
    mix->ReserveChannels(LoopChannels);
    return std::make_unique<SdlAudioBackend>(*mix, DefaultDeviceName());
}

} // namespace lb
