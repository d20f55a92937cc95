#include "platform/sdl/SdlAudio.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fmt/format.h>

#include <string>

namespace lb {
namespace {

// SDL_mixer is opened with the sound device (see SdlLibrary.h): only the window plays sound. It only
// opens the device and pulls the game's own mix through its music hook; its channels stay unused.
struct MixerApi {
    decltype(Mix_OpenAudioDevice)* OpenAudioDevice = nullptr;
    decltype(Mix_CloseAudio)* CloseAudio = nullptr;
    decltype(Mix_QuerySpec)* QuerySpec = nullptr;
    decltype(Mix_HookMusic)* HookMusic = nullptr;
};

const MixerApi* Mixer(std::string& error) {
    static SdlLibrary library(LB_SDL_MIXER_FILE);
    static const MixerApi api = [] {
        MixerApi a;
        LB_SDL_RESOLVE(library, a.OpenAudioDevice, Mix_OpenAudioDevice);
        LB_SDL_RESOLVE(library, a.CloseAudio, Mix_CloseAudio);
        LB_SDL_RESOLVE(library, a.QuerySpec, Mix_QuerySpec);
        LB_SDL_RESOLVE(library, a.HookMusic, Mix_HookMusic);
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

// The game's mixer, fed to the device's thread a block at a time.
class SdlAudioBackend : public AudioMixer {
public:
    SdlAudioBackend(const MixerApi& mix, const AudioMixerDef& def, std::string device)
        : AudioMixer(def), _mix(mix) {
        SetDeviceName(std::move(device));
        _mix.HookMusic(&SdlAudioBackend::Fill, this);
    }
    ~SdlAudioBackend() override {
        _mix.HookMusic(nullptr, nullptr); // waits for a block being filled
        _mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        auto* backend = static_cast<SdlAudioBackend*>(self);
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(backend->Def().channels);
        backend->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frameBytes);
    }

    const MixerApi& _mix;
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
    // At the mix's own rate, whatever the device's: SDL's converter resamples far more cleanly than
    // the mixer's interpolation would. A block of about 23 ms keeps a tap's sound close to the tap.
    if (!mix || mix->OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, 512, nullptr,
                                     SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Log::Info("Audio: no sound device ({}); playing silently", mix ? SDL_GetError() : error.c_str());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    // The device may have taken another channel count; the rate and the 16-bit samples are as asked.
    AudioMixerDef def;
#ifdef __EMSCRIPTEN__
    def.loopsOnWorker = false; // the page runs on one thread: a tune is made on the spot
#endif
    Uint16 format = 0;
    if (mix->QuerySpec(&def.sampleRate, &format, &def.channels) == 0 || format != AUDIO_S16SYS) {
        Log::Info("Audio: the sound device took an unexpected format; playing silently");
        mix->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    return std::make_unique<SdlAudioBackend>(*mix, def, DefaultDeviceName());
}

} // namespace lb
