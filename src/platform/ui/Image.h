#pragma once
// Images: a picture of the sprite catalog (or a flat colour) stretched over the node's rectangle,
// optionally filled from the left by a fraction.

#include "platform/ui/Canvas.h"

#include <string>

namespace lb {

class Image : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    /// A catalog name; empty draws a flat rectangle in the colour.
    void SetSprite(std::string name) { _sprite = std::move(name); }
    float FillAmount() const { return _fill; }
    /// Fraction of the width shown, from the left edge; clamped to 0..1.
    void SetFillAmount(float fill) { _fill = math::Clamp01(fill); }
    /// Keeps the picture's proportions inside the rectangle (centred) instead of stretching it.
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    void DrawGraphic(DrawContext& context, const RectTransform& rect) override;
    /// An opaque picture, whole and upright, over the whole clip.
    bool Hides(DrawContext& context, const RectTransform& rect) override;

private:
    TextureId Texture(DrawContext& context, Vec2 lo, Vec2 hi) const;

    std::string _sprite;
    float _fill = 1.0f;
    bool _preserveAspect = false;
};

} // namespace lb
