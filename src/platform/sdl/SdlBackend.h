#pragma once
// The SDL backends: a window (portrait, resizable, the reference canvas letterboxed into it; mouse and
// touch as the pointer) and an offscreen software target for screenshots, which needs no display.

#include "platform/files/SettingsFile.h"
#include "platform/render/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

/// What draws the window. Auto: the graphics card through SDL's accelerated renderer where the machine
/// has one, else SDL's own software renderer: without a card the only OpenGL is a software one, which
/// takes longer to start (it loads LLVM and compiles shaders) and more time a frame for this game's
/// sprites than the software renderer does.
enum class RenderDriver { Auto, Gpu, Software };

/// "auto", "gpu", "software": the names the command line takes.
std::string_view RenderDriverName(RenderDriver driver);
std::optional<RenderDriver> RenderDriverNamed(std::string_view name);

struct SdlBackendDef {
    int width = 540;
    int height = 960;
    std::string title = "Lanekeep";
    std::string fontPath; // empty: SdlRenderer::DefaultFontPath()
    // The window only:
    std::string windowClass = "lanekeep"; // the WM class its desktop entry names
    std::string iconPath;                 // an SVG; empty: none
    /// Where the player left it; empty or off every screen: width x height, centred.
    std::optional<WindowPlacement> placement;
    bool fullscreen = false;
    RenderDriver renderer = RenderDriver::Auto;
    /// The smallest window in which the canvas's smallest text stays readable.
    int minWidth = 360;
    int minHeight = 640;
};

/// A window with a renderer; nullptr and one line in `error` when SDL, the window or the font fails.
std::unique_ptr<Backend> CreateSdlWindowBackend(const SdlBackendDef& def, std::string& error);
/// A software target of def.width x def.height pixels with fixed 1/60 s frames; works with no display.
std::unique_ptr<Backend> CreateSdlOffscreenBackend(const SdlBackendDef& def, std::string& error);
/// The folder the running program was started from (SDL's base path), or "" when SDL cannot tell.
std::string SdlBasePath();
/// Checks the font without the font engine (a headless run never loads it): the file is there, can be
/// read and is a TrueType or OpenType font. An empty string, or one line naming it. The window and the
/// offscreen target open it with the engine as they start.
std::string CheckFont(const std::string& fontPath = {});
/// Whether this machine shows a graphics card that OpenGL can use, told without starting OpenGL: on
/// Linux a DRI device under `devices` (or the vendor's own node) that this user may open, and
/// LIBGL_ALWAYS_SOFTWARE unset; elsewhere always true.
bool HasGraphicsCard(const std::string& devices = "/dev");
/// SDL asks for the desktop's session bus as its video starts (the screensaver, input methods). With
/// no bus address set and no bus where the desktop keeps it, the bus library would start dbus-launch,
/// trying every folder of PATH: where it is nowhere, that can only fail, and costs a sixth of the
/// window's start. Then this sets the address to "disabled:"; otherwise it changes nothing.
void SkipSessionBusLaunchThatCannotWork();

} // namespace lb
