/*
 * Turns a sprite name and a wanted pixel size into a texture, rasterising on the first request for
 * a name and size step and answering later ones from the map.
 */
#include "platform/render/TextureCache.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace lb {

int TextureCache::SizeStep(float pixels) {
    // Written as a negation so that NaN also ends up at 8.
    if (!(pixels > 8.0f)) return 8;
    if (pixels >= 2048.0f) return 2048;
    // Four steps per doubling: 100 gives 26.58, rounded up to 27, and 2^6.75 is 107.6, so 108. The
    // small subtraction keeps rounding noise from lifting an exact step.
    const float steps = std::ceil(std::log2(pixels) * 4.0f - 1e-4f);
    return std::min(2048, static_cast<int>(std::ceil(std::exp2(steps / 4.0f))));
}

TextureId TextureCache::Get(std::string_view name, float pixelWidth, float pixelHeight) {
    const SpriteInfo* info = _catalog.Find(name);
    if (!info) {
        if (_reported.insert(std::string(name)).second) Log::Error("Unknown sprite '{}'", name);
        return {};
    }
    // The longer side picks the step; the other follows the picture's own proportions.
    const bool wide = info->naturalSize.x >= info->naturalSize.y;
    const int step = SizeStep(std::max(std::fabs(pixelWidth), std::fabs(pixelHeight)));
    const auto key = std::make_tuple(std::string(name), step);
    if (const auto it = _textures.find(key); it != _textures.end()) return it->second;
    const float ratio =
        wide ? info->naturalSize.y / info->naturalSize.x : info->naturalSize.x / info->naturalSize.y;
    const int other = std::max(1, static_cast<int>(std::lround(step * ratio)));
    std::string error;
    const TextureId id = _renderer.LoadSvg(info->path, wide ? step : other, wide ? other : step, error);
    if (!id && _reported.insert(std::string(name)).second) Log::Error("{}", error);
    // Failures are stored as well, so a broken picture is not rasterised again at this step.
    _textures[key] = id;
    return id;
}

} // namespace lb
