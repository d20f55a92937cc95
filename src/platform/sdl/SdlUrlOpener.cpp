#include "platform/sdl/SdlUrlOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace lb {
namespace {

class SdlUrlOpener final : public UrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) {
            Log::Info("Opened URL {}", UrlForLog(url));
            return true;
        }
        Log::Warning("could not open URL {}: {}", UrlForLog(url), SDL_GetError());
        return false;
    }
};

} // namespace

std::unique_ptr<UrlOpener> CreateSdlUrlOpener() {
    return std::make_unique<SdlUrlOpener>();
}

} // namespace lb
