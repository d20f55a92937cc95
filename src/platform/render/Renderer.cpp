#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lb {

namespace {

// Pixels this far off any target are as good as infinitely far, and sums of two stay within an int.
constexpr float PixelLimit = 1 << 29;

// Clamps first, because converting a float beyond int's range is undefined.
int ToPixel(float v) {
    if (!(v > -PixelLimit)) return -static_cast<int>(PixelLimit); // NaN too: nothing of it shows
    return static_cast<int>(std::min(v, PixelLimit));
}

} // namespace

// Edges are summed in 64 bits, since x + w may overflow an int. Rectangles that do not meet give
// size 0, not a negative one.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int64_t x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int64_t x1 = std::min(int64_t{x} + w, int64_t{o.x} + o.w),
                  y1 = std::min(int64_t{y} + h, int64_t{o.y} + o.h);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max<int64_t>(0, x1 - x0)),
            static_cast<int>(std::max<int64_t>(0, y1 - y0))};
}

PixelRect Quad::Bounds() const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Rounds outwards: 10.2 to 20.5 becomes x 10, width 11.
    const int ix = ToPixel(std::floor(x0)), iy = ToPixel(std::floor(y0));
    return {ix, iy, ToPixel(std::ceil(x1)) - ix, ToPixel(std::ceil(y1)) - iy};
}

float FixedTextMetrics::Width(std::string_view utf8, float pixelSize) const {
    // Counts the bytes that are not UTF-8 continuation bytes, so "né" (three bytes) at size 20 is
    // 20 wide.
    size_t codepoints = 0;
    for (const char c : utf8)
        codepoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<float>(codepoints) * pixelSize * 0.5f;
}

// The tighter side sets the scale: 1080 x 2400 gives scale 1 and bars of 240 above and below.
Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    box.scale = std::min(width / ReferenceWidth, height / ReferenceHeight);
    box.x = (width - ReferenceWidth * box.scale) * 0.5f;
    box.y = (height - ReferenceHeight * box.scale) * 0.5f;
    return box;
}

PixelRect Letterbox::Rect() const {
    // Rounds both edges, not the width: 10.4 plus 100.2 spans 10 to 111.
    const int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    return {x0, y0, static_cast<int>(std::lround(x + ReferenceWidth * scale)) - x0,
            static_cast<int>(std::lround(y + ReferenceHeight * scale)) - y0};
}

} // namespace lb
