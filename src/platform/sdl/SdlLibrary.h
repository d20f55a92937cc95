#pragma once
// The libraries of SDL's family that only some runs need: the mixer with a sound device, the image
// codecs when a picture is drawn, the font engine when text is. They are linked as usual, so that a
// package's dependencies name them; with LB_SDL_LAZY they are opened on first use instead, and a
// headless run maps none of them nor the dozens of codec and font libraries they bring.

#include <SDL_image.h>
#include <SDL_loadso.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include <string>

namespace lb {

#ifdef LB_SDL_LAZY
/// One shared library, opened by file name and kept until the program ends (its threads may outlive
/// any one user).
class SdlLibrary {
public:
    /// Opens `file`; Error() says why when it could not.
    explicit SdlLibrary(const char* file) : _file(file), _handle(SDL_LoadObject(file)) {
        if (!_handle) _error = fmt::format("cannot load {}: {}", file, SDL_GetError());
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    /// Points `function` at the library's `name` (typed by the header's declaration); on a miss it
    /// stays null and Error() names it.
    template <typename F> void Resolve(F*& function, const char* name) {
        function = _handle ? reinterpret_cast<F*>(SDL_LoadFunction(_handle, name)) : nullptr;
        if (!function && _error.empty()) _error = fmt::format("{} has no {}", _file, name);
    }
    /// Empty while the library and every function resolved so far are there.
    const std::string& Error() const { return _error; }

private:
    std::string _file;
    void* _handle = nullptr;
    std::string _error;
};
#define LB_SDL_RESOLVE(library, field, function) (library).Resolve(field, #function)
#else
/// A library linked with the program: always there.
class SdlLibrary {
public:
    explicit SdlLibrary(const char*) {}
    const std::string& Error() const { return _error; }

private:
    std::string _error;
};
#define LB_SDL_RESOLVE(library, field, function) ((void)(library), (field) = &(function))
#endif

struct SdlImageApi {
    decltype(IMG_LoadSizedSVG_RW)* LoadSizedSVG_RW = nullptr;
};

struct SdlTtfApi {
    decltype(TTF_Init)* Init = nullptr;
    decltype(TTF_Quit)* Quit = nullptr;
    decltype(TTF_OpenFont)* OpenFont = nullptr;
    decltype(TTF_OpenFontRW)* OpenFontRW = nullptr;
    decltype(TTF_CloseFont)* CloseFont = nullptr;
    decltype(TTF_SizeUTF8)* SizeUTF8 = nullptr;
    decltype(TTF_FontLineSkip)* FontLineSkip = nullptr;
    decltype(TTF_FontAscent)* FontAscent = nullptr;
    decltype(TTF_RenderUTF8_Blended)* RenderUTF8_Blended = nullptr;
    decltype(TTF_GlyphIsProvided32)* GlyphIsProvided32 = nullptr;
    decltype(TTF_SetFontScriptName)* SetFontScriptName = nullptr;
    decltype(TTF_SetFontDirection)* SetFontDirection = nullptr;
};

/// SDL_image's functions, or null when it cannot be loaded (`error` then says why, at every call).
const SdlImageApi* SdlImage(std::string& error);
/// SDL_ttf's functions, or null when it cannot be loaded (`error` then says why, at every call).
const SdlTtfApi* SdlTtf(std::string& error);

} // namespace lb
