/*
 * Opens SDL's optional companion libraries on first call and turns each into a table of typed
 * function pointers held in function statics. Later calls reuse the library and the table, so a
 * failure is remembered rather than retried.
 */
#include "platform/sdl/SdlLibrary.h"

namespace lb {

const SdlImageApi* SdlImage(std::string& error) {
    static SdlLibrary library(LB_SDL_IMAGE_FILE);
    static const SdlImageApi api = [] {
        SdlImageApi a;
        library.Resolve(a.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW");
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

const SdlTtfApi* SdlTtf(std::string& error) {
    static SdlLibrary library(LB_SDL_TTF_FILE);
    static const SdlTtfApi api = [] {
        SdlTtfApi a;
        library.Resolve(a.Init, "TTF_Init");
        library.Resolve(a.Quit, "TTF_Quit");
        library.Resolve(a.OpenFont, "TTF_OpenFont");
        library.Resolve(a.OpenFontRW, "TTF_OpenFontRW");
        library.Resolve(a.CloseFont, "TTF_CloseFont");
        library.Resolve(a.SizeUTF8, "TTF_SizeUTF8");
        library.Resolve(a.FontLineSkip, "TTF_FontLineSkip");
        library.Resolve(a.FontAscent, "TTF_FontAscent");
        library.Resolve(a.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
        return a;
    }();
    // One missing function fails the whole table, so a non-null table has each pointer set.
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

} // namespace lb
