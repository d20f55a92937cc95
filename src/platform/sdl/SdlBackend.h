#pragma once
// The SDL backends: a window (portrait, resizable, the reference canvas letterboxed into it; mouse and
// touch as the pointer) and an offscreen software target for screenshots, which needs no display.

#include "platform/render/Backend.h"
#include "platform/render/SpriteCatalog.h"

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
/// Opens the font and draws every picture of `catalog` once, offscreen, as drawing would: an empty
/// string, or one line naming the first file that fails. Needs no display.
std::string CheckFontAndArt(const SpriteCatalog& catalog, const std::string& fontPath = {});

} // namespace lb
