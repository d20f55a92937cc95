/*
 * Notes each draw together with the clip in force at that moment, and empties the list when a
 * frame begins, so the calls read after a frame are those of that frame alone.
 */
#pragma once
// A renderer that remembers each draw (what, its colour and the clip it was cut to).

#include "platform/render/NullRenderer.h"

#include <vector>

namespace lb::test {

struct DrawCall {
    enum Kind { Rect, Texture, Text } kind;
    Color color;
    std::optional<PixelRect> clip;
    Quad quad;
};

class RecordingRenderer : public NullRenderer {
public:
    using NullRenderer::NullRenderer;
    // The base class still gets the start of the frame, but the draws below are not passed on to
    // it. The clip set last carries over into the new frame.
    void BeginFrame(Color c) override {
        NullRenderer::BeginFrame(c);
        calls.clear();
    }
    void SetClip(std::optional<PixelRect> clip) override { _clip = clip; }
    void FillQuad(const Quad& q, Color c) override { calls.push_back({DrawCall::Rect, c, _clip, q}); }
    void DrawTexture(TextureId, const Quad& q, const UvRect&, Color c) override {
        calls.push_back({DrawCall::Texture, c, _clip, q});
    }
    // Text has no quad, so a default one is stored.
    void DrawText(std::string_view, float, Vec2, Color c, Typeface) override {
        calls.push_back({DrawCall::Text, c, _clip, {}});
    }

    /// The textured draws, in order.
    std::vector<DrawCall> Textures() const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCall::Texture) out.push_back(c);
        return out;
    }
    std::vector<DrawCall> calls;

private:
    std::optional<PixelRect> _clip;
};

} // namespace lb::test
