#include "platform/Assets.h"

#include <cstdlib>

namespace lb {

std::string AssetsFolder() {
    if (const char* env = std::getenv("LB_ASSETS_DIR"); env && *env) return env;
    return LB_SOURCE_DIR "/assets";
}

std::string AssetPath(std::string_view relative) { return AssetsFolder() + "/" + std::string(relative); }

} // namespace lb
