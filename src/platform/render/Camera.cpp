/*
 * Converts points between world, viewport and screen space, with the viewport as the step between
 * the other two, and builds the world-to-pixel mapping for drawing. The view is centred on the
 * node, which lands at viewport (0.5, 0.5).
 */
#include "platform/render/Camera.h"

#include "platform/scene/Node.h"

namespace lb {

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    const Vec2 d = world - GetNode().Position();
    return {d.x / (2.0f * _size * Aspect()) + 0.5f, d.y / (2.0f * _size) + 0.5f};
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    return GetNode().Position() +
           Vec2{(viewport.x - 0.5f) * 2.0f * _size * Aspect(), (viewport.y - 0.5f) * 2.0f * _size};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    return Vec2::Scale(WorldToViewportPoint(world), {ReferenceWidth, ReferenceHeight});
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ViewportToWorldPoint({screen.x / ReferenceWidth, screen.y / ReferenceHeight});
}

// Size 5 and a box scale of 0.5 give 0.5 * 1920 / 10 = 96 pixels per unit; ay is negative because
// pixel y grows downwards.
Projection Camera::ToPixels(const Letterbox& box) const {
    // pixel x = box.x + viewport x * width; pixel y = box.y + (1 - viewport y) * height
    const double unitsToPixels = double{box.scale} * ReferenceHeight / (2.0 * _size);
    const Vec2 c = GetNode().Position();
    Projection p;
    p.ax = unitsToPixels;
    p.bx = box.x + 0.5 * ReferenceWidth * box.scale - c.x * unitsToPixels;
    p.ay = -unitsToPixels;
    p.by = box.y + 0.5 * ReferenceHeight * box.scale + c.y * unitsToPixels;
    return p;
}

} // namespace lb
