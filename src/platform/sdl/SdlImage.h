#pragma once
// SDL_image, opened on first use (see SdlLibrary.h): the offscreen target and the window load it when
// they first draw a picture or save one.

#include <SDL_image.h>

#include <string>

namespace lb {

struct SdlImageApi {
    decltype(IMG_LoadSizedSVG_RW)* LoadSizedSVG_RW = nullptr;
    decltype(IMG_SavePNG_RW)* SavePNG_RW = nullptr;
};

/// The library's functions, or null when it cannot be loaded (`error` then says why, every call).
const SdlImageApi* SdlImage(std::string& error);

} // namespace lb
