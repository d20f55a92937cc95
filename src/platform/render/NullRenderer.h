#pragma once
// The headless renderer: draws nothing, counts every draw, measures text with fixed advances.

#include "platform/render/Renderer.h"

namespace lb {

class NullRenderer : public Renderer {
public:
    /// A target of `width` x `height` pixels (the default window size unless told otherwise).
    explicit NullRenderer(int width = 540, int height = 960) : _width(width), _height(height) {}

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void BeginFrame(Color) override { ++_frames; }
    void EndFrame() override {}
    void SetClip(std::optional<PixelRect>) override {}
    void FillQuad(const Quad&, Color) override { ++_stats.rects; }
    void DrawTexture(TextureId, const Quad&, const UvRect&, Color) override { ++_stats.quads; }
    void DrawText(std::string_view, float, Vec2, Color, Typeface) override { ++_stats.texts; }
    TextureId LoadSvg(const std::string&, int, int, std::string&) override { return TextureId{++_textures}; }
    // Fixed advances are monospaced already: one set serves both fonts.
    const TextMetrics& Metrics(Typeface) const override { return _metrics; }

    int64_t Frames() const { return _frames; }
    /// Textures made so far (each rasterisation the cache asked for).
    uint32_t TexturesLoaded() const { return _textures; }

private:
    FixedTextMetrics _metrics;
    int _width;
    int _height;
    int64_t _frames = 0;
    uint32_t _textures = 0;
};

} // namespace lb
