#pragma once
// What the render pass draws: Drawable components in the world (sorted by sorting order, see
// RenderSystem.h) and canvas layers (the interface toolkit's canvases). DrawContext carries the target,
// the mapping from the current space to output pixels, the clip and the inherited alpha.

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string_view>

namespace lb {

class Node;
class TextureCache;

/// One thing an interface graphic drew, in output pixels (y down), as a DrawWatcher is told of it.
struct DrawnPiece {
    const Node* node = nullptr;    // the graphic's node
    PixelRect box;                 // the node's rectangle
    std::optional<PixelRect> clip; // what the draw was cut to; nullopt: nothing
    Color color;                   // the colour drawn, canvas groups' alpha included
    std::string_view text;         // a run of a label's text; empty for a picture
    /// A text run: from its left edge to its advance at the font size drawn, and from the top to the
    /// bottom of its capitals and descenders; a picture: its box.
    float left = 0, top = 0, right = 0, bottom = 0;
    float pixelSize = 0; // a text run's font size as drawn
};

/// Told of every picture and text run the canvases draw, in the order drawn: checks of the built
/// screens read what a player sees through it. Set on the RenderSystem, which does not own it.
class DrawWatcher {
public:
    virtual ~DrawWatcher() = default;
    /// Called during the render pass only; `piece.text` lives until the call returns.
    virtual void Drawn(const DrawnPiece& piece) = 0;
};

/// Axis-aligned mapping of a space with y up (world, canvas) to output pixels with y down. In double:
/// far from the origin (a camera near 2^31) the offset and the scaled point are huge and cancel,
/// which single precision cannot do to the pixel.
struct Projection {
    double ax = 1, bx = 0, ay = -1, by = 0;
    Vec2 Apply(Vec2 p) const {
        return {static_cast<float>(ax * p.x + bx), static_cast<float>(ay * p.y + by)};
    }
    Vec2 Inverse(Vec2 px) const {
        return {static_cast<float>((px.x - bx) / ax), static_cast<float>((px.y - by) / ay)};
    }
    /// Output pixels per unit of the space.
    float Scale() const { return static_cast<float>(ax); }
};

struct DrawContext {
    Renderer& renderer;
    TextureCache& textures;
    Projection projection;
    std::optional<PixelRect> clip;  // nullopt: the whole target
    float alpha = 1.0f;             // multiplied into every colour (canvas groups)
    DrawWatcher* watcher = nullptr; // told of what the canvases draw
    float textScale = 1.0f;         // the player's text scale (labels grow as far as their box allows)

    /// The pixel quad of the local rectangle [min, max] of `node` (y up: min is bottom-left).
    Quad NodeQuad(const Node& node, Vec2 min, Vec2 max) const;
    /// The pixel rectangle holding the local rectangle of `node`.
    PixelRect NodeRect(const Node& node, Vec2 min, Vec2 max) const {
        return NodeQuad(node, min, max).Bounds();
    }
    /// False when `quad` lies wholly off the target: worth no draw call, and far off it (a camera near
    /// 2^31) beyond what a backend's pixel arithmetic holds.
    bool Visible(const Quad& quad) const;
    /// Cuts the current clip to `rect`.
    void Narrow(const PixelRect& rect) { clip = clip ? clip->Intersect(rect) : rect; }
    /// Sends the current clip to the renderer; false when nothing can be visible through it.
    bool ApplyClip() const {
        renderer.SetClip(clip);
        return !clip || !clip->Empty();
    }
    Color Tint(Color c) const { return c.WithAlpha(c.a * alpha); }
};

/// How a drawable meets the sprite masks that cover its sorting order.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

/// Base of everything drawn in the world. The render pass calls Draw with the context clipped as the
/// masks require; a drawable only draws itself.
class Drawable : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    MaskInteraction GetMaskInteraction() const { return _mask; }
    void SetMaskInteraction(MaskInteraction m) { _mask = m; }
    /// Properties that custom drawables read; owned by this drawable.
    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    /// Called by the render pass while the drawable is active and enabled.
    virtual void Draw(DrawContext& context) = 0;

private:
    int _sortingOrder = 0;
    MaskInteraction _mask = MaskInteraction::None;
    Material _material;
};

/// A canvas as the render pass sees it: screen-space canvases are drawn over the world in sorting order;
/// world-space ones take their place among the world's drawables. A layer draws its own subtree except
/// nested layers, which the render pass draws on their own.
class CanvasLayer : public Component {
public:
    virtual bool IsScreenSpace() const = 0;
    virtual int SortingOrder() const = 0;
    /// `context` maps the layer's space (canvas units or world units) to pixels.
    virtual void DrawLayer(DrawContext& context) = 0;
    /// Whether the layer, drawn in `context`, hides everything drawn before it in the frame (then that
    /// is not drawn). May rasterise what it needs to tell.
    virtual bool Covers(DrawContext&) { return false; }
};

} // namespace lb
