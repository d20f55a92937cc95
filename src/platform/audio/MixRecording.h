#pragma once
// A mixer's output kept in memory as the game plays, frame by frame, to be written to a WAV file and
// measured: how to hear a headless run, and how the mix's levels are checked.

#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lb {

/// Levels of a recorded mix, as fractions of full scale.
struct MixLevels {
    float peak = 0.0f;
    float rms = 0.0f;
    double fullScaleShare = 0.0; // of the samples, those at full scale (clipped)
};

class MixRecording {
public:
    /// Records what `mixer` plays; the mixer outlives the recording.
    explicit MixRecording(AudioMixer& mixer) : _mixer(mixer) {}

    /// Mixes the next `seconds`; the fractions of a frame carry over to the next call.
    void Advance(double seconds);
    const std::vector<int16_t>& Samples() const { return _samples; }
    MixLevels Levels() const;
    /// Writes the recording as a WAV file; on failure, one line naming the file.
    std::string Save(const std::string& path) const;

private:
    AudioMixer& _mixer;
    std::vector<int16_t> _samples;
    double _owed = 0.0; // frames due but not yet mixed
};

} // namespace lb
