#pragma once
// What the game may ask of its window: desktop fullscreen and where the window is. Only a windowed
// backend has one (Backend::Window()); headless runs and screenshots have none.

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
};

} // namespace lb
