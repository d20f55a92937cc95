#pragma once
// The drawing interface the backends implement. Everything here is in output pixels of the current
// target (origin top-left, y down); the render pass maps world and canvas coordinates to them.
//
// Sections: pixel geometry · text metrics · Renderer · letterbox of the reference canvas

#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

// ---------------------------------------------------------------- pixel geometry

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    bool Empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
};

/// Four corners in output pixels: top-left, top-right, bottom-right, bottom-left of the source image.
struct Quad {
    Vec2 p[4];
    /// Smallest pixel rectangle holding the quad.
    PixelRect Bounds() const;
};

/// Part of a texture, in 0..1 of its width and height.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// A texture owned by the renderer that made it; 0 is none.
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};

// ---------------------------------------------------------------- text metrics

/// The interface's two fonts: the game's own, and a monospaced one for logs and typed commands.
enum class Typeface : uint8_t { Sans, Mono };

/// Measures text in one interface font. Sizes are pixels of line height requested from the font.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// Advance width of `utf8` at `pixelSize`.
    virtual float Width(std::string_view utf8, float pixelSize) const = 0;
    /// Distance between two baselines at `pixelSize`.
    virtual float LineHeight(float pixelSize) const = 0;
    /// Height above the baseline at `pixelSize`.
    virtual float Ascent(float pixelSize) const = 0;
};

/// Fixed-advance metrics with no font behind them: headless runs and layout tests.
class FixedTextMetrics : public TextMetrics {
public:
    float Width(std::string_view utf8, float pixelSize) const override;
    float LineHeight(float pixelSize) const override { return pixelSize * 1.2f; }
    float Ascent(float pixelSize) const override { return pixelSize * 0.95f; }
};

// ---------------------------------------------------------------- Renderer

/// What a frame drew, for the null renderer's counts and the benchmarks.
struct DrawStats {
    int64_t quads = 0;
    int64_t rects = 0;
    int64_t texts = 0;
    int64_t Total() const { return quads + rects + texts; }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the current target in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// Starts a frame: clears the whole target to `clear` and resets the clip.
    virtual void BeginFrame(Color clear) = 0;
    /// Ends a frame (a window presents it).
    virtual void EndFrame() = 0;
    /// Later draws are cut to `clip`; nullopt draws everywhere.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;

    virtual void FillQuad(const Quad& quad, Color color) = 0;
    virtual void DrawTexture(TextureId texture, const Quad& quad, const UvRect& uv, Color tint) = 0;
    /// Draws one run of text with its top-left corner at `topLeft`, `pixelSize` pixels tall.
    virtual void DrawText(std::string_view utf8, float pixelSize, Vec2 topLeft, Color color,
                          Typeface face) = 0;

    /// Rasterises the SVG at `path` to `width` x `height` pixels. An empty id and a message in `error`
    /// when the file is missing or broken. The renderer owns the texture until it is destroyed.
    virtual TextureId LoadSvg(const std::string& path, int width, int height, std::string& error) = 0;
    /// Whether every pixel of `texture` is fully opaque, so that drawn untinted it hides what lies
    /// beneath it. False where the renderer does not know.
    virtual bool Opaque(TextureId) const { return false; }
    virtual const TextMetrics& Metrics(Typeface face) const = 0;

    /// The target's pixels as 0xRRGGBBAA, row by row from the top; empty when the target cannot be read.
    virtual std::vector<uint32_t> ReadPixels() { return {}; }

    const DrawStats& Stats() const { return _stats; }
    void ResetStats() { _stats = {}; }

protected:
    DrawStats _stats;
};

// ---------------------------------------------------------------- letterbox of the reference canvas

/// The portrait canvas everything is laid out on; the output shows it whole, centred, with bars.
constexpr float ReferenceWidth = 1080.0f;
constexpr float ReferenceHeight = 1920.0f;

/// Where the reference canvas lands in an output of `width` x `height` pixels.
struct Letterbox {
    float x = 0, y = 0, scale = 1;

    static Letterbox Fit(int width, int height);
    /// Reference-canvas point (y up) to output pixel (y down).
    Vec2 ToPixels(Vec2 canvas) const {
        return {x + canvas.x * scale, y + (ReferenceHeight - canvas.y) * scale};
    }
    /// Output pixel to reference-canvas point.
    Vec2 ToCanvas(Vec2 pixel) const {
        return {(pixel.x - x) / scale, ReferenceHeight - (pixel.y - y) / scale};
    }
    PixelRect Rect() const;
};

} // namespace lb
