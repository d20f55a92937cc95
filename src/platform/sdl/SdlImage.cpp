/*
 * Loads SDL_image once, on the first call, and hands out its two functions as a table, or null
 * when either is missing.
 */
#include "platform/sdl/SdlImage.h"

#include "platform/sdl/SdlLibrary.h"

namespace lb {

const SdlImageApi* SdlImage(std::string& error) {
    static SdlLibrary library(LB_SDL_IMAGE_FILE);
    static const SdlImageApi api = [] {
        SdlImageApi a;
        library.Resolve(a.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
        library.Resolve(a.SavePNG_RW, "IMG_SavePNG_RW");
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

} // namespace lb
