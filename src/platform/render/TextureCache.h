#pragma once
// Rasterised art: each picture is turned into a texture once per size step and kept. Sizes are rounded
// up to steps of about 19 % so that a tweened scale does not rasterise a new texture every frame.

#include "platform/render/Renderer.h"
#include "platform/render/SpriteCatalog.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace lb {

class TextureCache {
public:
    /// Both must outlive the cache.
    TextureCache(Renderer& renderer, const SpriteCatalog& catalog) : _renderer(renderer), _catalog(catalog) {}

    /// The texture of `name` for drawing about `pixelWidth` x `pixelHeight` pixels; empty for an
    /// unknown name or a picture that failed (logged once per name).
    TextureId Get(std::string_view name, float pixelWidth, float pixelHeight);
    /// Textures made so far.
    size_t Count() const { return _textures.size(); }
    const SpriteCatalog& Catalog() const { return _catalog; }

    /// Side in pixels that `pixels` is rounded up to (at least 8, at most 2048).
    static int SizeStep(float pixels);

private:
    Renderer& _renderer;
    const SpriteCatalog& _catalog;
    std::map<std::tuple<std::string, int>, TextureId, std::less<>> _textures;
    std::set<std::string, std::less<>> _reported;
};

} // namespace lb
