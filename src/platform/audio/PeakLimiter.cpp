#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace lb {

// Each frame asks for the gain that brings it to the ceiling. The gain applied is the lowest asked for
// over the look-ahead window (so it is low for the whole window before a peak), averaged over the same
// window (so it falls as a ramp, not a step): when the peak comes out, every frame of the average was
// at most its gain. It rises back more slowly, which never lets a frame out above the ceiling either.
PeakLimiter::PeakLimiter(const PeakLimiterDef& def)
    : _def(def),
      _window(std::max<size_t>(2, static_cast<size_t>(std::lround(def.lookAheadSeconds * def.sampleRate)))),
      _release(1.0f - std::exp(-1.0f / std::max(1.0f, def.releaseSeconds * def.sampleRate))),
      _delay(_window * static_cast<size_t>(std::max(1, def.channels)), 0.0f), _required(_window, 1.0f),
      _minQueue(_window, 0), _held(_window, 1.0f), _heldSum(static_cast<double>(_window)) {}

float PeakLimiter::Step(float required) {
    const size_t slot = _at % _window;
    _required[slot] = required;
    // Positions still in the window whose gains rise from front to back: the front is the minimum.
    while (_minSize > 0 && _required[_minQueue[(_minHead + _minSize - 1) % _window] % _window] >= required)
        --_minSize;
    _minQueue[(_minHead + _minSize) % _window] = _at;
    ++_minSize;
    while (_minQueue[_minHead] + _window <= _at) {
        _minHead = (_minHead + 1) % _window;
        --_minSize;
    }
    const float held = _required[_minQueue[_minHead] % _window];
    _heldSum += static_cast<double>(held) - _held[slot];
    _held[slot] = held;
    const float smooth = static_cast<float>(_heldSum / static_cast<double>(_window));
    _gain = smooth < _gain ? smooth : _gain + (smooth - _gain) * _release;
    ++_at;
    return _gain;
}

void PeakLimiter::Process(float* samples, size_t frames) {
    const size_t channels = static_cast<size_t>(std::max(1, _def.channels));
    const float ceiling = _def.ceiling;
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0.0f;
        for (size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        const size_t in = (_at % _window) * channels;
        const size_t out = ((_at + 1) % _window) * channels; // the frame _window - 1 before this one
        const float gain = Step(peak > ceiling ? ceiling / peak : 1.0f);
        for (size_t c = 0; c < channels; ++c) {
            _delay[in + c] = frame[c];
            // The clamp only catches the rounding of the running average.
            frame[c] = std::clamp(_delay[out + c] * gain, -ceiling, ceiling);
        }
    }
}

} // namespace lb
