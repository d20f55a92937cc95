#pragma once
// What the game may ask of its window: desktop fullscreen, where the window is and its frame cap. Only a
// windowed backend has one (Backend::Window()); headless runs and screenshots have none.

#include "platform/files/SettingsFile.h"

#include <optional>

namespace lb {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    /// Desktop fullscreen (the screen's own mode, no mode switch) on or off; false when refused.
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool Fullscreen() const = 0;
    /// Where the window is and how big while it is windowed; nullopt while fullscreen or minimised.
    virtual std::optional<WindowPlacement> Placement() const = 0;
    /// Frames a second the window keeps to from the next frame on (see FramePacer); 0: the display's
    /// pace. A window that is paced by others (the browser's) ignores it.
    virtual void SetFrameCap(int framesPerSecond) { (void)framesPerSecond; }
};

} // namespace lb
