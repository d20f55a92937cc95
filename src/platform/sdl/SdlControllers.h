#pragma once
// Gamepads through SDL's game controller layer: every controller plugged in (now or later) is opened,
// and the first one that answers (a button, or its left stick past the dead zone) drives until it is
// unplugged; the others are ignored meanwhile. Its buttons reach Input as the Pad keys, its left stick
// as Input's stick. A virtual controller (SDL_JoystickAttachVirtualEx, with a mapping of its own) is
// the stand-in that scripts and tests press.

#include "platform/render/Backend.h"
#include "platform/scene/Input.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>

namespace lb {

class SdlControllers : public VirtualController {
public:
    /// Share of the stick's reach below which it counts as centred.
    static constexpr float DeadZone = 0.25f;

    /// `realDevices` false: only the virtual controller is read (an offscreen run must not be driven by
    /// a pad that happens to be plugged in).
    explicit SdlControllers(bool realDevices) : _realDevices(realDevices) {}
    ~SdlControllers() override;
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    /// Starts SDL's game controller subsystem once; false (logged once) when it cannot.
    bool Start();
    bool Started() const { return _started; }
    /// Takes a controller's event into `input`; false for every other event.
    bool Handle(const SDL_Event& e, Input& input);
    /// The instance id of the controller that drives, or -1.
    SDL_JoystickID Driver() const { return _driver; }

    /// Plugs in a virtual gamepad named `name`, with the mapping SDL needs to read it as a controller;
    /// its device index, or -1 (SDL_GetError says why). Needs Start; tests plug in several.
    static int AttachVirtualPad(const char* name);

    std::string Press(Key button, bool down) override;
    std::string Tilt(Vec2 stick) override;

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id, Input& input);
    bool Answers(SDL_JoystickID id);
    std::string AttachVirtual();

    bool _realDevices;
    bool _started = false;
    bool _failed = false;
    std::map<SDL_JoystickID, SDL_GameController*> _open;
    SDL_JoystickID _driver = -1;
    std::set<Key> _held; // the driver's buttons held down, let go if it is unplugged
    Vec2 _stick;
    SDL_Joystick* _virtual = nullptr;
    SDL_JoystickID _virtualId = -1;
};

} // namespace lb
