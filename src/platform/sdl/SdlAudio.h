#pragma once
// The sound device through SDL_mixer, playing the game's own mix (platform/audio/AudioMixer.h).

#include "platform/audio/AudioBackend.h"

#include <memory>

namespace lb {

/// Opens the default sound device for a mix at `sampleRate` (the sound bank's, so that the clips need
/// no resampling; SDL converts the mix to the device's own rate). With no device (a headless machine,
/// no sound server) it writes one log line and returns a NullAudioBackend, so the game runs on in
/// silence.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(int sampleRate = 22050);

} // namespace lb
