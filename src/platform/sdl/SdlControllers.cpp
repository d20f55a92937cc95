/*
 * Turns SDL's game controller events into key and stick changes on an Input, and lets scripts
 * press a virtual pad along the same road. Handle opens and closes devices as they come and go,
 * and passes a button or left stick event on only when Answers accepts its sender as the driving
 * pad. Press and Tilt do not touch Input: they set the virtual joystick's state and have SDL read
 * it, so the change comes back as ordinary events for Handle. Start has to succeed before a pad
 * can be attached.
 */
#include "platform/sdl/SdlControllers.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

namespace lb {
namespace {

// Read in both directions: KeyOfButton goes from SDL's button to the Key, Press from the Key to
// SDL's button. A button without a row here, such as guide or a stick click, is swallowed by
// Handle and refused by Press.
constexpr std::array<std::pair<SDL_GameControllerButton, Key>, 12> Buttons{{
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_X, Key::PadX},
    {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
    {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
    {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
}};

Key KeyOfButton(Uint8 button) {
    for (const auto& [sdl, key] : Buttons)
        if (sdl == button) return key;
    return Key::None;
}

// The virtual controller's buttons and axes are numbered as SDL numbers a game controller's, and this
// mapping says so; with it SDL reads the device as any mapped pad.
constexpr const char* VirtualMapping =
    "a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,"
    "rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,"
    "righty:a3,lefttrigger:a4,righttrigger:a5";
// These two counts must agree with the mapping above, which names buttons b0 to b14 and axes a0 to
// a5.
constexpr int VirtualButtons = 15;
constexpr int VirtualAxes = 6;

// A Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, so the low end
// is cut to -1.
float Axis(Sint16 value) {
    return std::fmax(-1.0f, static_cast<float>(value) / 32767.0f);
}

} // namespace

SdlControllers::~SdlControllers() {
    for (const auto& [id, controller] : _open)
        SDL_GameControllerClose(controller);
    // Detaching takes a device index, and indices shift as devices come and go, so the present one
    // is looked up from the instance id. All this comes before the subsystem is shut down.
    if (_virtual) {
        SDL_JoystickClose(_virtual);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == _virtualId) SDL_JoystickDetachVirtual(i);
    }
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllers::Start() {
    // A failure is remembered as well, so later calls return false without asking SDL again.
    if (_started || _failed) return _started;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        _failed = true;
        Log::Warning("No gamepads: SDL's game controllers cannot start: {}", SDL_GetError());
        return false;
    }
    _started = true;
    return true;
}

void SdlControllers::Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // AttachVirtual opens its pad directly, and SDL's own added event may name the same pad again;
    // the lookup by instance id makes the second call do nothing.
    if (id < 0 || _open.count(id) || !SDL_IsGameController(deviceIndex)) return;
    if (!_realDevices && id != _virtualId) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("Cannot open the gamepad {}: {}", SDL_GameControllerNameForIndex(deviceIndex),
                     SDL_GetError());
        return;
    }
    _open[id] = controller;
    if (id != _virtualId) Log::Info("Gamepad plugged in: {}", SDL_GameControllerName(controller));
}

void SdlControllers::Close(SDL_JoystickID id, Input& input) {
    const auto it = _open.find(id);
    if (it == _open.end()) return;
    SDL_GameControllerClose(it->second);
    _open.erase(it);
    // Only the driver's keys and stick were passed to Input, so any other pad can go without a
    // trace there.
    if (id != _driver) return;
    // What it held is let go, so that nothing stays pressed after it went.
    for (Key key : _held)
        input.PushKeyUp(key);
    _held.clear();
    if (_stick != Vec2{}) input.PushStick({});
    _stick = {};
    // With no driver, the next pad that answers takes over.
    _driver = -1;
}

// Not a mere question: while nobody drives, asking makes this open pad the driver. Handle
// therefore does its other checks first and calls this last.
bool SdlControllers::Answers(SDL_JoystickID id) {
    if (!_open.count(id)) return false;
    if (_driver < 0) _driver = id;
    return id == _driver;
}

bool SdlControllers::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which); // a device index here
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const Key key = KeyOfButton(e.cbutton.button);
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // A controller that lets go of a button first does not take over.
        if (key == Key::None || (!down && e.cbutton.which != _driver) || !Answers(e.cbutton.which))
            return true;
        if (down) {
            _held.insert(key);
            input.PushKeyDown(key);
        } else if (_held.erase(key)) {
            // A release is passed on only if its press was, so Input gets no key up without a key
            // down.
            input.PushKeyUp(key);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX,
                   y = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
        if (!x && !y) return true;
        const float value = Axis(e.caxis.value);
        // A stick at rest that reports 5000 gives about 0.15, which is under the dead zone and
        // does not claim the driver's place.
        if (e.caxis.which != _driver && std::fabs(value) < DeadZone) return true;
        if (!Answers(e.caxis.which)) return true;
        Vec2 stick = _stick;
        (x ? stick.x : stick.y) = x ? value : -value; // SDL's y grows downwards
        // The dead zone works on each axis by itself, while _stick keeps the raw values. If x goes
        // from 0.10 to 0.20, both count as 0 and nothing is pushed; at 0.30 Input gets (0.30, 0).
        const auto dead = [](float v) { return std::fabs(v) < DeadZone ? 0.0f : v; };
        const Vec2 shown{dead(stick.x), dead(stick.y)};
        const Vec2 before{dead(_stick.x), dead(_stick.y)};
        _stick = stick;
        if (shown != before) input.PushStick(shown);
        return true;
    }
    default:
        return false;
    }
}

int SdlControllers::AttachVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = VirtualAxes;
    desc.nbuttons = VirtualButtons;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    // SDL finds a mapping by the device's GUID, and its fields are parted by commas, so `name`
    // must hold none. If SDL refuses it the pad is detached again, and the caller is left with
    // nothing to undo.
    if (SDL_GameControllerAddMapping(fmt::format("{},{},{}", guid, name, VirtualMapping).c_str()) < 0) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    return index;
}

std::string SdlControllers::AttachVirtual() {
    if (_virtual) return {};
    if (!Start()) return fmt::format("no gamepads here: {}", SDL_GetError());
    const int index = AttachVirtualPad("Lanekeep virtual controller");
    if (index < 0) return fmt::format("cannot plug in the virtual controller: {}", SDL_GetError());
    _virtual = SDL_JoystickOpen(index);
    // Set before Open is called, because with real devices switched off Open turns away every id
    // but this one.
    _virtualId = SDL_JoystickGetDeviceInstanceID(index);
    if (!_virtual) return fmt::format("cannot open the virtual controller: {}", SDL_GetError());
    Open(index);
    if (!_open.count(_virtualId))
        return fmt::format("the virtual controller is no gamepad: {}", SDL_GetError());
    return {};
}

std::string SdlControllers::Press(Key button, bool down) {
    if (std::string problem = AttachVirtual(); !problem.empty()) return problem;
    for (const auto& [sdl, key] : Buttons)
        if (key == button) {
            // SDL's button number serves directly as the virtual button's index, since the mapping
            // numbers them alike.
            if (SDL_JoystickSetVirtualButton(_virtual, sdl, down ? SDL_PRESSED : SDL_RELEASED) != 0)
                return fmt::format("cannot press the virtual controller: {}", SDL_GetError());
            // Read now, so that a press and its release in one frame both arrive, in order.
            SDL_JoystickUpdate();
            return {};
        }
    return "the virtual controller has no such button";
}

std::string SdlControllers::Tilt(Vec2 stick) {
    if (std::string problem = AttachVirtual(); !problem.empty()) return problem;
    const auto raw = [](float v) {
        return static_cast<Sint16>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f));
    };
    // The y axis is negated here and again in Handle, so a script's up stays up: 0.5 is sent as
    // -16384 and arrives as about 0.5.
    if (SDL_JoystickSetVirtualAxis(_virtual, SDL_CONTROLLER_AXIS_LEFTX, raw(stick.x)) != 0 ||
        SDL_JoystickSetVirtualAxis(_virtual, SDL_CONTROLLER_AXIS_LEFTY, raw(-stick.y)) != 0)
        return fmt::format("cannot tilt the virtual controller: {}", SDL_GetError());
    SDL_JoystickUpdate();
    return {};
}

} // namespace lb
