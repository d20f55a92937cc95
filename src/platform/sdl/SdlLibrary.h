#pragma once
// Libraries of SDL's family that only some runs need (the mixer with a sound device, the image codecs
// when pictures are drawn or saved), opened on first use: a run that never needs one maps neither it
// nor the dozens of codec libraries it links, which was half of a headless start.

#include <SDL_loadso.h>

#include <fmt/format.h>

#include <string>

namespace lb {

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

} // namespace lb
