#pragma once
// What the frame loop needs from a platform: events into Input, the length of the next frame, and a
// renderer. The loop itself (app/GameApp) is the same for every backend.

#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"

#include <string>

namespace lb {

class Input;
class WindowControl;
enum class Key : int32_t;

/// A stand-in gamepad that scripts and tests press. The backend reads it through the same path as a
/// plugged-in controller, so what it presses arrives as a real one's would.
class VirtualController {
public:
    virtual ~VirtualController() = default;
    /// Presses (true) or lets go of `button`, one of PadButtons; "" or one line saying why not.
    virtual std::string Press(Key button, bool down) = 0;
    /// Puts the left stick at `stick` (-1..1 each way, y up); "" or one line saying why not.
    virtual std::string Tilt(Vec2 stick) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    /// Moves the platform's pending events into `input`; false once the player has closed the window.
    virtual bool PollEvents(Input& input) = 0;
    /// Real seconds the next frame covers (waits for the display where there is one).
    virtual float FrameSeconds() = 0;
    virtual Renderer& GetRenderer() = 0;
    /// The video driver and the renderer in use, as the log's header names them.
    virtual std::string VideoDriver() const { return "none"; }
    virtual std::string RendererName() const { return "none"; }
    /// The window, for a backend that has one; owned by the backend.
    virtual WindowControl* Window() { return nullptr; }
    /// The stand-in gamepad, plugged in on first call; owned by the backend. nullptr where the backend
    /// reads no gamepads (headless).
    virtual VirtualController* Controller() { return nullptr; }
    /// Writes the last drawn frame to a PNG file; an empty string, or one line saying what failed.
    virtual std::string SaveScreenshot(const std::string& path) {
        return "this run has no picture to save (" + path + "): it draws nothing";
    }
};

/// No window, no device: fixed 1/60 s frames and the counting null renderer.
class NullBackend : public Backend {
public:
    bool PollEvents(Input&) override { return true; }
    float FrameSeconds() override { return 1.0f / 60.0f; }
    Renderer& GetRenderer() override { return _renderer; }
    std::string RendererName() const override { return "null"; }
    NullRenderer& Null() { return _renderer; }

private:
    NullRenderer _renderer;
};

} // namespace lb
