/*
 * Builds the tables of SDL_image and SDL_ttf functions on the first call for each and hands out
 * the same table afterwards. Library and table are function statics, so a failed load is not tried
 * again and its stored error is reported each time.
 */
#include "platform/sdl/SdlLibrary.h"

namespace lb {

const SdlImageApi* SdlImage(std::string& error) {
    static SdlLibrary library(LB_SDL_IMAGE_FILE);
    // Declared after `library`, because its initialiser resolves the functions through it.
    static const SdlImageApi api = [] {
        SdlImageApi a;
        LB_SDL_RESOLVE(library, a.LoadSizedSVG_RW, IMG_LoadSizedSVG_RW);
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

const SdlTtfApi* SdlTtf(std::string& error) {
    static SdlLibrary library(LB_SDL_TTF_FILE);
    // One function not found makes the whole table unavailable, so callers need not test single
    // fields. A field added to SdlTtfApi needs its line here, or it stays null with no error.
    static const SdlTtfApi api = [] {
        SdlTtfApi a;
        LB_SDL_RESOLVE(library, a.Init, TTF_Init);
        LB_SDL_RESOLVE(library, a.Quit, TTF_Quit);
        LB_SDL_RESOLVE(library, a.OpenFont, TTF_OpenFont);
        LB_SDL_RESOLVE(library, a.OpenFontRW, TTF_OpenFontRW);
        LB_SDL_RESOLVE(library, a.CloseFont, TTF_CloseFont);
        LB_SDL_RESOLVE(library, a.SizeUTF8, TTF_SizeUTF8);
        LB_SDL_RESOLVE(library, a.FontLineSkip, TTF_FontLineSkip);
        LB_SDL_RESOLVE(library, a.FontAscent, TTF_FontAscent);
        LB_SDL_RESOLVE(library, a.RenderUTF8_Blended, TTF_RenderUTF8_Blended);
        LB_SDL_RESOLVE(library, a.GlyphIsProvided32, TTF_GlyphIsProvided32);
        LB_SDL_RESOLVE(library, a.SetFontScriptName, TTF_SetFontScriptName);
        LB_SDL_RESOLVE(library, a.SetFontDirection, TTF_SetFontDirection);
        return a;
    }();
    error = library.Error();
    return error.empty() ? &api : nullptr;
}

} // namespace lb
