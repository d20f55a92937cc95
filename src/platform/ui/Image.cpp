#include "platform/ui/Image.h"

#include "platform/Node.h"
#include "platform/render/TextureCache.h"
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
            const float k = std::min(size.x / info->naturalSize.x, size.y / info->naturalSize.y);
            const Vec2 fit = info->naturalSize * k, mid = (lo + hi) * 0.5f;
            lo = mid - fit * 0.5f;
            hi = mid + fit * 0.5f;
        }
    }
    const float fullWidth = hi.x - lo.x;
    const Vec2 shownHi{lo.x + fullWidth * _fill, hi.y};
    const Quad quad = context.NodeQuad(GetNode(), lo, shownHi);
    if (_sprite.empty()) {
        context.renderer.FillQuad(quad, color);
        return;
    }
    const Vec2 scale = GetNode().LossyScale();
    const float pixels = context.projection.Scale();
    const TextureId texture = context.textures.Get(_sprite, std::fabs(fullWidth * scale.x * pixels),
                                                   std::fabs((hi.y - lo.y) * scale.y * pixels));
    if (texture) context.renderer.DrawTexture(texture, quad, UvRect{0, 0, _fill, 1}, color);
}

} // namespace lb
