#pragma once
// The SDL backends: a window (portrait, resizable, the reference canvas letterboxed into it; mouse and
// touch as the pointer) and an offscreen software target for screenshots, which needs no display.

#include "platform/SettingsFile.h"
#include "platform/render/Backend.h"

#include <memory>
#include <string>

namespace lb {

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

} // namespace lb
