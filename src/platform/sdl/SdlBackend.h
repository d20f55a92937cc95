#pragma once
// The SDL backends: a window (portrait, resizable, the reference canvas letterboxed into it; mouse and
// touch as the pointer) and an offscreen software target for screenshots, which needs no display.

#include "platform/render/Backend.h"

#include <memory>
#include <string>

namespace lb {

struct SdlBackendDef {
    int width = 540;
    int height = 960;
    std::string title = "Lanekeep";
    std::string fontPath; // empty: SdlRenderer::DefaultFontPath()
};

/// A window with a renderer; nullptr and one line in `error` when SDL, the window or the font fails.
std::unique_ptr<Backend> CreateSdlWindowBackend(const SdlBackendDef& def, std::string& error);
/// A software target of def.width x def.height pixels with fixed 1/60 s frames; works with no display.
std::unique_ptr<Backend> CreateSdlOffscreenBackend(const SdlBackendDef& def, std::string& error);

} // namespace lb
