/*
 * Draws a sprite or a flat colour into a node's rectangle, and judges whether that picture would
 * hide the whole clip. DrawGraphic and Hides both get their texture through Texture, which turns
 * the rectangle's size in canvas units into pixels.
 */
#include "platform/ui/Image.h"

#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace lb {

void Image::DrawGraphic(DrawContext& context, const RectTransform& rect) {
    const Color color = context.Tint(GetColor());
    if (color.a <= 0.0f || _fill <= 0.0f) return;
    Vec2 lo = rect.RectMin(), hi = rect.RectMax();
    if (_preserveAspect && !_sprite.empty()) {
        if (const SpriteInfo* info = context.textures.Catalog().Find(_sprite)) {
            const Vec2 size = hi - lo;
            // The smaller ratio fits both ways: a 200 x 100 picture in a 300 x 300 box gets k =
            // 1.5 and is drawn 300 x 150.
            const float k = std::min(size.x / info->naturalSize.x, size.y / info->naturalSize.y);
            const Vec2 fit = info->naturalSize * k, mid = (lo + hi) * 0.5f;
            lo = mid - fit * 0.5f;
            hi = mid + fit * 0.5f;
        }
    }
    // The quad and the texture's range are cut by the same fraction, so a partial fill crops the
    // picture instead of squeezing it.
    const Vec2 shownHi{lo.x + (hi.x - lo.x) * _fill, hi.y};
    const Quad quad = context.NodeQuad(GetNode(), lo, shownHi);
    if (_sprite.empty()) {
        context.renderer.FillQuad(quad, color);
        return;
    }
    if (const SpriteInfo* info = context.textures.Catalog().Find(_sprite); info && info->plain) {
        const Color plain = *info->plain;
        context.renderer.FillQuad(quad, {color.r * plain.r, color.g * plain.g, color.b * plain.b, color.a});
        return;
    }
    // Asked for at the full size, not the filled part's, so a moving fill does not change the size
    // requested.
    if (const TextureId texture = Texture(context, lo, hi))
        context.renderer.DrawTexture(texture, quad, UvRect{0, 0, _fill, 1}, color);
}

TextureId Image::Texture(DrawContext& context, Vec2 lo, Vec2 hi) const {
    const Vec2 scale = GetNode().LossyScale();
    const float pixels = context.projection.Scale();
    return context.textures.Get(_sprite, std::fabs((hi.x - lo.x) * scale.x * pixels),
                                std::fabs((hi.y - lo.y) * scale.y * pixels));
}

bool Image::Hides(DrawContext& context, const RectTransform& rect) {
    // A flat colour is drawn as triangles; only a plain copy of an opaque picture, or the upright
    // rectangle of a picture of one colour, is sure to hide all.
    if (_sprite.empty() || _preserveAspect || _fill < 1.0f || context.Tint(GetColor()).a < 1.0f) return false;
    const Quad quad = context.NodeQuad(GetNode(), rect.RectMin(), rect.RectMax());
    const Vec2* p = quad.p;
    // A turned quad fails here, since it would leave corners of its bounding rectangle uncovered.
    if (!(p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x)) return false;
    const PixelRect all =
        context.clip.value_or(PixelRect{0, 0, context.renderer.Width(), context.renderer.Height()});
    // Mirroring swaps opposite edges, hence min and max.
    const float left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
    const float top = std::min(p[0].y, p[3].y), bottom = std::max(p[0].y, p[3].y);
    if (left > static_cast<float>(all.x) || top > static_cast<float>(all.y) ||
        right < static_cast<float>(all.x + all.w) || bottom < static_cast<float>(all.y + all.h))
        return false;
    // Filled as that very rectangle unless mirrored (then as two triangles).
    if (const SpriteInfo* info = context.textures.Catalog().Find(_sprite); info && info->plain)
        return p[0].x < p[1].x && p[0].y < p[3].y;
    // Preserved aspect was ruled out above, so this asks for the same size as DrawGraphic does.
    const TextureId texture = Texture(context, rect.RectMin(), rect.RectMax());
    return texture && context.renderer.Opaque(texture);
}

} // namespace lb
