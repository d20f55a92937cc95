#pragma once
// Frame time of one scene: scaled and unscaled frame time, the time scale and the fixed step.

#include <cstdint>

namespace lb {

class Time {
public:
    /// Scaled seconds of this frame (the fixed step while FixedUpdate runs).
    float DeltaTime() const { return _inFixedStep ? FixedDeltaTime() : _deltaTime; }
    /// Real seconds of this frame, whatever the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    /// Takes effect from the next frame on; negative values are treated as 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Scaled and real seconds since the scene's first frame.
    double Now() const { return _time; }
    double UnscaledNow() const { return _unscaledTime; }
    static constexpr float FixedDeltaTime() { return 0.02f; }
    /// Frames begun so far; 1 during the first frame.
    int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    /// Longest real frame the clocks advance by; longer hitches are cut so the simulation stays stable.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Scene;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedAccumulator = 0.0;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
};

} // namespace lb
