#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace lb {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Quad::Bounds() const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

float FixedTextMetrics::Width(std::string_view utf8, float pixelSize) const {
    size_t codepoints = 0;
    for (const char c : utf8) codepoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<float>(codepoints) * pixelSize * 0.5f;
}

Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    box.scale = std::min(width / ReferenceWidth, height / ReferenceHeight);
    box.x = (width - ReferenceWidth * box.scale) * 0.5f;
    box.y = (height - ReferenceHeight * box.scale) * 0.5f;
    return box;
}

PixelRect Letterbox::Rect() const {
    const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    return {x0, y0, static_cast<int>(std::lround(x + ReferenceWidth * scale)) - x0,
            static_cast<int>(std::lround(y + ReferenceHeight * scale)) - y0};
}

} // namespace lb
