#pragma once
// The orthographic camera: it looks at its node's position and shows 2 x OrthographicSize world units
// from bottom to top, across the whole reference canvas (so its aspect is the canvas's, 9:16).
//
// Spaces: world (units, y up) -> viewport (0..1 from the bottom-left of the view) -> screen (reference
// canvas units, y up, 1080 x 1920) -> output pixels (through the letterbox).

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

namespace lb {

class Camera : public Component {
public:
    float OrthographicSize() const { return _size; }
    /// Half the visible height in world units; values below 0.01 are raised to it.
    void SetOrthographicSize(float size) { _size = size < 0.01f ? 0.01f : size; }
    static constexpr float Aspect() { return ReferenceWidth / ReferenceHeight; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    /// The part of the reference canvas the world is drawn in (canvas units, y up); the view is cut
    /// there, not scaled. The whole canvas unless set.
    void SetViewBand(Vec2 min, Vec2 max) {
        _bandMin = min;
        _bandMax = max;
    }
    Vec2 ViewBandMin() const { return _bandMin; }
    Vec2 ViewBandMax() const { return _bandMax; }

    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    /// World point to reference-canvas point.
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    /// World to output pixels of an output letterboxed by `box`.
    Projection ToPixels(const Letterbox& box) const;

private:
    float _size = 5.0f;
    Vec2 _bandMin{0.0f, 0.0f};
    Vec2 _bandMax{ReferenceWidth, ReferenceHeight};
    Color _background = Color::FromRgba8(49, 77, 121);
};

} // namespace lb
