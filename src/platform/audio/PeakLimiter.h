#pragma once
// The last stage of the mix: a look-ahead peak limiter. It sees each peak a few milliseconds before it
// plays and lowers the gain smoothly in time for it, then lets the gain return slowly, so that a
// crowd of loud sounds never reaches full scale and quiet passages pass untouched (only delayed).

#include <cstddef>
#include <vector>

namespace lb {

struct PeakLimiterDef {
    int sampleRate = 22050;
    int channels = 2;      // interleaved
    float ceiling = 0.94f; // the highest level let out (about -0.5 dBFS)
    float lookAheadSeconds = 0.003f;
    float releaseSeconds = 0.12f; // time constant of the gain's return
};

class PeakLimiter {
public:
    explicit PeakLimiter(const PeakLimiterDef& def = {});

    /// Limits `frames` interleaved frames in place. The output is the input `Latency()` frames ago.
    /// Not thread safe: one caller (the device's thread) at a time.
    void Process(float* samples, size_t frames);
    /// Frames between a frame going in and coming out.
    size_t Latency() const { return _window - 1; }
    /// The gain applied to the last frame let out: 1 when nothing was limited.
    float Gain() const { return _gain; }

private:
    float Step(float required);

    PeakLimiterDef _def;
    size_t _window;                // look-ahead in frames
    float _release;                // share of the way back to 1 per frame
    std::vector<float> _delay;     // the last _window frames, interleaved
    std::vector<float> _required;  // the gain each of the last _window frames needs
    std::vector<size_t> _minQueue; // positions into _required, rising gains: the running minimum
    size_t _minHead = 0, _minSize = 0;
    std::vector<float> _held; // the running minimum of the last _window frames
    double _heldSum = 0.0;    // their sum, for the moving average that smooths the gain
    size_t _at = 0;           // frames seen
    float _gain = 1.0f;
};

} // namespace lb
