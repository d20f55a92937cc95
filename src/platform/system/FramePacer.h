#pragma once
// How long the window waits before its next frame. With a frame cap every frame lasts at least 1/cap
// seconds; without one the display's pace rules: the renderer's present waits for it (vsync), or, where
// the renderer does not wait, about 60 frames a second. Headless runs and scripts never ask: their
// frames are a fixed 1/60 s whatever the cap.

namespace lb {

class FramePacer {
public:
    /// The frame rate without a cap where nothing waits for the display.
    static constexpr int UncappedFallback = 60;

    /// Frames a second, or 0 for the display's pace; from the next frame on.
    void SetCap(int framesPerSecond) { _cap = framesPerSecond > 0 ? framesPerSecond : 0; }
    int Cap() const { return _cap; }
    /// Whether the renderer's present should wait for the display: only without a cap, since a cap
    /// above the display's rate could not be reached through it.
    bool WantsVsync() const { return _cap == 0; }
    /// Seconds to wait now that `spent` seconds have passed since the previous frame began;
    /// `displayWaits`: the present already waited for the display this frame.
    double WaitSeconds(double spent, bool displayWaits) const {
        if (_cap == 0 && displayWaits) return 0.0;
        const double frame = 1.0 / (_cap > 0 ? _cap : UncappedFallback);
        return spent < frame ? frame - spent : 0.0;
    }

private:
    int _cap = 0;
};

} // namespace lb
