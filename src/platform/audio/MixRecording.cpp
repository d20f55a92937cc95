/*
 * Pulls a mixer's output as 16-bit samples in step with elapsed time, appends it to one growing
 * buffer, and measures or saves that buffer. Advance is the only method that runs the mixer.
 * Levels and Save read what has been recorded so far and change nothing.
 */
#include "platform/audio/MixRecording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace lb {

void MixRecording::Advance(double seconds) {
    // At 22050 Hz, 0.01 s is 220.5 frames: the first call mixes 220 and the second 221, so no time
    // is lost to rounding.
    _owed += seconds * _mixer.Def().sampleRate;
    const size_t frames = static_cast<size_t>(_owed);
    if (frames == 0) return;
    _owed -= static_cast<double>(frames);
    const size_t at = _samples.size();
    _samples.resize(at + frames * static_cast<size_t>(_mixer.Def().channels));
    _mixer.Render(_samples.data() + at, frames);
}

MixLevels MixRecording::Levels() const {
    MixLevels levels;
    // An empty recording gives zero levels and avoids the divisions by zero below.
    if (_samples.empty()) return levels;
    int peak = 0;
    size_t full = 0;
    double squares = 0.0;
    for (int16_t s : _samples) {
        const int a = std::abs(static_cast<int>(s));
        peak = std::max(peak, a);
        full += a >= 32767;
        squares += static_cast<double>(s) * s;
    }
    levels.peak = static_cast<float>(peak) / 32767.0f;
    levels.rms = static_cast<float>(std::sqrt(squares / static_cast<double>(_samples.size())) / 32767.0);
    levels.fullScaleShare = static_cast<double>(full) / static_cast<double>(_samples.size());
    return levels;
}

std::string MixRecording::Save(const std::string& path) const {
    const std::vector<uint8_t> wav =
        EncodeWav({"mix", _mixer.Def().sampleRate, _samples, _mixer.Def().channels});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return out ? std::string() : fmt::format("cannot write the sound recording {}", path);
}

} // namespace lb
