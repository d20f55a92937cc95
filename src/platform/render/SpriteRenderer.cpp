/*
 * Draws one catalog picture as a quad centred on its node, with a texture picked for its size on
 * screen.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/SpriteCatalog.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"

#include <cmath>

namespace lb {

Vec2 SpriteRenderer::DrawnSize(const SpriteCatalog& catalog) const {
    // Only (0, 0) counts as unset, so a size with one zero side is used as given. A 250 x 100
    // picture without a size draws as 2.5 x 1.
    if (_size.x != 0.0f || _size.y != 0.0f) return _size;
    const SpriteInfo* info = catalog.Find(_sprite);
    return info ? info->naturalSize / PixelsPerUnit : Vec2{};
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (_sprite.empty() || _color.a * context.alpha <= 0.0f) return;
    const Vec2 size = DrawnSize(context.textures.Catalog());
    const Vec2 half = size * 0.5f;
    Quad quad = context.NodeQuad(GetNode(), -half, half);
    if (_flipX) {
        // Swapping corners within each pair mirrors the picture while the quad covers the same
        // area.
        std::swap(quad.p[0], quad.p[1]);
        std::swap(quad.p[2], quad.p[3]);
    }
    if (!context.Visible(quad)) return;
    const Vec2 scale = GetNode().LossyScale();
    const float pixels = context.projection.Scale();
    const TextureId texture = context.textures.Get(_sprite, std::fabs(size.x * scale.x * pixels),
                                                   std::fabs(size.y * scale.y * pixels));
    if (texture) context.renderer.DrawTexture(texture, quad, {}, context.Tint(_color));
}

} // namespace lb
