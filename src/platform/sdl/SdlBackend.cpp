#include "platform/sdl/SdlBackend.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/render/PngFile.h"
#include "platform/scene/Input.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/system/FramePacer.h"
#include "platform/system/WindowControl.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace lb {
namespace {

// SDL and SDL_ttf for as long as a backend lives (both count their users).
class SdlLibraries {
public:
    bool Start(Uint32 subsystems, std::string& error) {
        if (SDL_InitSubSystem(subsystems) != 0) {
            error = fmt::format("cannot start SDL: {}", SDL_GetError());
            return false;
        }
        _subsystems = subsystems;
        _ttf = SdlTtf(error);
        if (!_ttf || _ttf->Init() != 0) {
            error = fmt::format("cannot start SDL_ttf: {}", _ttf ? SDL_GetError() : error.c_str());
            _ttf = nullptr;
            return false;
        }
        return true;
    }
    ~SdlLibraries() {
        if (_ttf) _ttf->Quit();
        if (_subsystems) SDL_QuitSubSystem(_subsystems);
    }

private:
    Uint32 _subsystems = 0;
    const SdlTtfApi* _ttf = nullptr; // started
};

std::string RendererNameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "none";
}

std::string FontOf(const SdlBackendDef& def) {
    return def.fontPath.empty() ? SdlRenderer::DefaultFontPath() : def.fontPath;
}

// ---------------------------------------------------------------- offscreen

class OffscreenBackend : public Backend {
public:
    bool Open(const SdlBackendDef& def, std::string& error) {
        // The software renderer needs no video driver; none is started, so no display is ever asked for.
        if (!_libraries.Start(0, error)) return false;
        const std::string font = FontOf(def);
        if (error = SdlRenderer::CheckFont(font); !error.empty()) return false;
        // 0xRRGGBBAA words, as the PNG encoder takes them.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, def.width, def.height, 32, SDL_PIXELFORMAT_RGBA8888);
        if (_surface) _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_sdlRenderer) {
            error = fmt::format("cannot make an offscreen target: {}", SDL_GetError());
            return false;
        }
        _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, font);
        return true;
    }
    ~OffscreenBackend() override {
        _renderer.reset();
        if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    bool PollEvents(Input& input) override {
        // Only the virtual controller, once a script presses it: nothing else reaches an offscreen run.
        SDL_Event e;
        while (_controllers.Started() && SDL_PollEvent(&e))
            _controllers.Handle(e, input);
        return true;
    }
    float FrameSeconds() override { return 1.0f / 60.0f; }
    Renderer& GetRenderer() override { return *_renderer; }
    VirtualController* Controller() override { return &_controllers; }
    std::string VideoDriver() const override { return "none (offscreen)"; }
    std::string RendererName() const override { return RendererNameOf(_sdlRenderer); }
    std::string SaveScreenshot(const std::string& path) override {
        // Encoded in memory and written like any other file, so that a write that fails (a full
        // disk, a device) is reported rather than lost inside the encoder.
        if (SDL_MUSTLOCK(_surface) && SDL_LockSurface(_surface) != 0)
            return fmt::format("cannot encode {}: {}", path, SDL_GetError());
        const std::string png = EncodePng(static_cast<const uint32_t*>(_surface->pixels), _surface->w,
                                          _surface->h, static_cast<size_t>(_surface->pitch));
        if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
        if (png.empty()) return fmt::format("cannot encode {}", path);
        std::string error;
        if (!WriteFileAtomically(path, png, &error)) return fmt::format("cannot write {}: {}", path, error);
        return {};
    }

private:
    SdlLibraries _libraries;
    SdlControllers _controllers{false};
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
};

// ---------------------------------------------------------------- window

// The keys without an ASCII code that the game reads.
constexpr std::pair<SDL_Keycode, Key> NamedKeys[] = {
    {SDLK_LEFT, Key::Left},       {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},       {SDLK_HOME, Key::Home},    {SDLK_END, Key::End},
    {SDLK_F11, Key::F11},         {SDLK_LALT, Key::Alt},     {SDLK_RALT, Key::Alt},
    {SDLK_KP_ENTER, Key::Return}, {SDLK_LSHIFT, Key::Shift}, {SDLK_RSHIFT, Key::Shift},
};

Key KeyOf(SDL_Keycode code) {
    for (const auto& [sdl, key] : NamedKeys)
        if (sdl == code) return key;
    // Printable keys and Backspace, Tab, Return, Escape and Delete share their ASCII codes.
    return code > 0 && code < 128 ? static_cast<Key>(code) : Key::None;
}

// A stored placement is used only where a display still shows its middle (a screen may have gone);
// a window larger than that display is shrunk to it.
std::optional<SDL_Rect> Onscreen(const WindowPlacement& p) {
    const SDL_Point middle{p.x + p.width / 2, p.y + p.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || !SDL_PointInRect(&middle, &bounds)) continue;
        return SDL_Rect{p.x, p.y, std::min(p.width, bounds.w), std::min(p.height, bounds.h)};
    }
    return std::nullopt;
}

// Why the window draws in software, as the log's header says it; nothing when it asks for the card.
// SDL_RENDER_DRIVER, a player's own choice, wins over ours.
std::optional<std::string_view> SoftwareBecause(RenderDriver driver) {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked) {
        if (SDL_strcasecmp(asked, "software") != 0) return std::nullopt;
        return "SDL_RENDER_DRIVER";
    }
    if (driver == RenderDriver::Software) return "--renderer software";
    if (driver == RenderDriver::Gpu || HasGraphicsCard()) return std::nullopt;
    return "no graphics card found";
}

class WindowBackend : public Backend, public WindowControl {
public:
    bool Open(const SdlBackendDef& def, std::string& error) {
        // Desktops match the window to its desktop entry by this class; a player's own setting wins.
        setenv("SDL_VIDEO_X11_WMCLASS", def.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", def.windowClass.c_str(), 0);
        SDL_SetHint(SDL_HINT_APP_NAME, def.title.c_str());
        SkipSessionBusLaunchThatCannotWork();
        if (!_libraries.Start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) return false;
        const std::string font = FontOf(def);
        if (error = SdlRenderer::CheckFont(font); !error.empty()) return false;
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers arrive once, as fingers
        // The tap that brings the window back to the front is meant for the game too.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_Rect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      def.width, def.height};
        const std::optional<SDL_Rect> kept = def.placement ? Onscreen(*def.placement) : std::nullopt;
        if (kept) rect = *kept;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(def.title.c_str(), rect.x, rect.y, std::max(rect.w, def.minWidth),
                                   std::max(rect.h, def.minHeight), flags);
        if (!_window) {
            error = fmt::format("cannot open a window: {}", SDL_GetError());
            return false;
        }
        if (const std::optional<std::string_view> because = SoftwareBecause(def.renderer)) {
            _softwareBecause = *because;
            // Into the window's own pixels (shared memory on X11), not through an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            _sdlRenderer =
                SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!_sdlRenderer) {
            error = fmt::format("cannot draw in the window: {}", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(_sdlRenderer, &info);
        // The software renderer lists vsync among what it can do, but a window's pixels are put on
        // screen at once: the frame loop keeps to the display's pace itself.
        _software = info.name && SDL_strcmp(info.name, "software") == 0;
#ifdef __EMSCRIPTEN__
        // The browser calls each frame at its display's pace (its animation frames): never wait here.
        _vsync = true;
#else
        _vsync = !_software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        _vsyncAble = _vsync;
#endif
        // After the renderer, which may have made the window anew.
        SDL_SetWindowMinimumSize(_window, def.minWidth, def.minHeight);
#ifndef __EMSCRIPTEN__ // the page places the canvas
        if (kept && !def.fullscreen) PlaceClientArea(kept->x, kept->y);
#endif
        _iconPath = def.iconPath; // not needed for the first frame
        _renderer = std::make_unique<SdlRenderer>(_sdlRenderer, font);
        // Every frame is drawn anew; only the software renderer stretches art on the processor.
        _renderer->KeepScaledCopies(_software);
        SDL_StartTextInput();
        _last = SDL_GetPerformanceCounter();
        return true;
    }
    ~WindowBackend() override {
        _renderer.reset();
        if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
        if (_window) SDL_DestroyWindow(_window);
    }

    bool PollEvents(Input& input) override {
        if (_polls < 2 && ++_polls == 2) { // once the first frame is on screen
            SetIcon(_iconPath);
            _controllers.Start();
        }
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                  FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                _mouse = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                input.PushPointer(PointerAction::Move, _mouse);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                input.PushPointer(PointerAction::Wheel, _mouse, e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                Finger(e.tfinger, e.type, input);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat)
                    input.PushKeyDown(KeyOf(e.key.keysym.sym));
                else if (e.key.keysym.sym == SDLK_BACKSPACE)
                    input.PushKeyDown(Key::Backspace);
                break;
            case SDL_KEYUP:
                input.PushKeyUp(KeyOf(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.PushText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.PushFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.PushFocus(false);
                break;
            default:
                _controllers.Handle(e, input);
                break;
            }
        }
        return open;
    }

    float FrameSeconds() override {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _last) / frequency;
        if (const double wait = _pacer.WaitSeconds(spent, _vsync); wait > 0.0) {
            // SDL_Delay sleeps whole milliseconds and may oversleep by one: the rest is waited out here.
            const Uint64 until = _last + static_cast<Uint64>((spent + wait) * frequency);
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
            while (SDL_GetPerformanceCounter() < until) {
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - _last) / static_cast<double>(SDL_GetPerformanceFrequency());
        _last = now;
        return static_cast<float>(seconds);
    }
    Renderer& GetRenderer() override {
        return *_renderer;
    }
    std::string VideoDriver() const override {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver ? driver : "none";
    }
    std::string RendererName() const override {
        const std::string name = RendererNameOf(_sdlRenderer);
        return _softwareBecause.empty() ? name : fmt::format("{} ({})", name, _softwareBecause);
    }
    WindowControl* Window() override {
        return this;
    }
    VirtualController* Controller() override {
        return &_controllers;
    }

    bool SetFullscreen(bool fullscreen) override {
        if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            return true;
        Log::Warning("Cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        return false;
    }
    bool Fullscreen() const override {
        return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void SetFrameCap(int framesPerSecond) override {
#ifndef __EMSCRIPTEN__ // the browser calls each frame at its own pace
        _pacer.SetCap(framesPerSecond);
        // A cap above the display's rate cannot be reached through a present that waits for it.
        if (_vsyncAble && SDL_RenderSetVSync(_sdlRenderer, _pacer.WantsVsync() ? 1 : 0) == 0)
            _vsync = _pacer.WantsVsync();
#else
        (void)framesPerSecond;
#endif
    }
    std::optional<WindowPlacement> Placement() const override {
        if (SDL_GetWindowFlags(_window) &
            (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
            return std::nullopt;
        WindowPlacement p;
        SDL_GetWindowPosition(_window, &p.x, &p.y);
        SDL_GetWindowSize(_window, &p.width, &p.height);
        return p;
    }

private:
    // The kept place is the client area's, but a window manager puts the frame where a new window asks
    // to be, so the game crept a title bar down at every launch. Once the frame's size is known the
    // client area is moved to its place (SDL moves the frame by its borders). Without a window
    // manager, or with one that does not tell its frame's size, the window already is where it asked.
    void PlaceClientArea(int x, int y) {
        int top = 0, left = 0;
        const Uint64 until = SDL_GetTicks64() + FrameSizeWaitMs;
        bool known = false;
        while (!known && SDL_GetTicks64() < until) {
            SDL_PumpEvents();
            known = SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0 && (top || left);
            if (!known) SDL_Delay(10);
        }
        if (known) SDL_SetWindowPosition(_window, x, y);
    }
    static constexpr Uint64 FrameSizeWaitMs = 300;

    // The game's own icon; a window without one still works, so a failure is only logged.
    void SetIcon(const std::string& svg) {
        if (svg.empty()) return;
        std::string error;
        const SdlImageApi* image = SdlImage(error);
        SDL_RWops* in = image ? SDL_RWFromFile(svg.c_str(), "rb") : nullptr;
        SDL_Surface* icon = in ? image->LoadSizedSVG_RW(in, 128, 128) : nullptr;
        if (in) SDL_RWclose(in);
        if (!icon) {
            Log::Warning("Cannot draw the window icon {}: {}", svg, image ? SDL_GetError() : error.c_str());
            return;
        }
        SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }

    // Window coordinates (which may differ from output pixels on high-density screens) to the canvas.
    Vec2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        const float sx = static_cast<float>(_renderer->Width()) / static_cast<float>(ww);
        const float sy = static_cast<float>(_renderer->Height()) / static_cast<float>(wh);
        return Letterbox::Fit(_renderer->Width(), _renderer->Height()).ToCanvas({x * sx, y * sy});
    }

    void Finger(const SDL_TouchFingerEvent& f, Uint32 type, Input& input) {
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        if (type == SDL_FINGERDOWN && !_fingerDown) {
            _fingerDown = true;
            _finger = f.fingerId;
        } else if (!_fingerDown || f.fingerId != _finger) {
            return;
        }
        const Vec2 p = Letterbox::Fit(_renderer->Width(), _renderer->Height())
                           .ToCanvas({f.x * static_cast<float>(_renderer->Width()),
                                      f.y * static_cast<float>(_renderer->Height())});
        const PointerAction action = type == SDL_FINGERDOWN ? PointerAction::Down
                                     : type == SDL_FINGERUP ? PointerAction::Up
                                                            : PointerAction::Move;
        if (type == SDL_FINGERUP) _fingerDown = false;
        input.PushPointer(action, p);
    }

    SdlLibraries _libraries;
    SdlControllers _controllers{true};
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    Uint64 _last = 0;
    Vec2 _mouse;
    SDL_FingerID _finger = 0;
    bool _fingerDown = false;
    bool _vsync = false;                      // the present waits for the display
    [[maybe_unused]] bool _vsyncAble = false; // and can be told not to (the browser paces its frames)
    FramePacer _pacer;
    bool _software = false; // SDL's software renderer draws the window
    std::string _iconPath;
    int _polls = 0;
    std::string_view _softwareBecause; // empty: the card's renderer was asked for
};

template <typename T> std::unique_ptr<Backend> Make(const SdlBackendDef& def, std::string& error) {
    auto backend = std::make_unique<T>();
    if (!backend->Open(def, error)) return nullptr;
    return backend;
}

} // namespace

constexpr std::pair<RenderDriver, std::string_view> RenderDriverNames[] = {
    {RenderDriver::Auto, "auto"}, {RenderDriver::Gpu, "gpu"}, {RenderDriver::Software, "software"}};

std::string_view RenderDriverName(RenderDriver driver) {
    for (const auto& [value, name] : RenderDriverNames)
        if (value == driver) return name;
    return "auto";
}

std::optional<RenderDriver> RenderDriverNamed(std::string_view name) {
    for (const auto& [value, known] : RenderDriverNames)
        if (known == name) return value;
    return std::nullopt;
}

bool HasGraphicsCard(const std::string& devices) {
#ifdef __linux__
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
        const std::string_view value = forced;
        if (!value.empty() && value != "0" && value != "false" && value != "no") return false;
    }
    // A card that renders has a render node (a display-only one, such as the firmware's framebuffer,
    // has none); the vendor's own drivers add theirs, as does the graphics bridge of Windows' Linux layer.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(devices + "/dri", ec))
        if (entry.path().filename().string().starts_with("renderD") &&
            ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    for (const char* node : {"nvidiactl", "dxg"})
        if (::access((devices + "/" + node).c_str(), R_OK | W_OK) == 0) return true;
    return false;
#else
    (void)devices;
    return true;
#endif
}

void SkipSessionBusLaunchThatCannotWork() {
#ifdef __linux__
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    std::string_view folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (std::string folder = "/usr/bin";;) {
        if (!folder.empty() && ::access((folder + "/dbus-launch").c_str(), X_OK) == 0) return;
        if (folders.empty()) break;
        const size_t end = std::min(folders.find(':'), folders.size());
        folder = std::string(folders.substr(0, end));
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
}

std::unique_ptr<Backend> CreateSdlWindowBackend(const SdlBackendDef& def, std::string& error) {
    return Make<WindowBackend>(def, error);
}

std::unique_ptr<Backend> CreateSdlOffscreenBackend(const SdlBackendDef& def, std::string& error) {
    return Make<OffscreenBackend>(def, error);
}

std::string SdlBasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

std::string CheckFont(const std::string& fontPath) {
    const std::string path = fontPath.empty() ? SdlRenderer::DefaultFontPath() : fontPath;
    // Non-blocking, so that a FIFO named as the font is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fmt::format("cannot open the font {}: {}", path, std::strerror(errno));
    struct stat info {};
    char magic[4] = {};
    const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::read(fd, magic, 4) == 4;
    ::close(fd);
    using namespace std::string_view_literals;
    constexpr std::string_view Signatures[] = {"\0\1\0\0"sv, "true"sv, "OTTO"sv, "ttcf"sv, "typ1"sv};
    const std::string_view head(magic, 4);
    if (read && std::find(std::begin(Signatures), std::end(Signatures), head) != std::end(Signatures))
        return {};
    return fmt::format("cannot open the font {}: not a TrueType or OpenType font file", path);
}

} // namespace lb
