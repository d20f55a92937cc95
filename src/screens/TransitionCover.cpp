#include "screens/TransitionCover.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIManager.h"

#include <cmath>

namespace lb {

namespace {
// How much later the last blade moves than the first, as a share of the sweep.
constexpr float Stagger = 0.45f;
// The slant of a blade's leading edge, as a share of the blade's height.
constexpr float Slant = 0.6f;
constexpr float AccentWidth = 14.0f;
} // namespace

float TransitionCover::Coverage(float t, float blade) {
    if (!(t > -1.0f && t < 1.0f)) return 0.0f;
    const float closed = 1.0f - std::fabs(t);
    return math::Clamp01(closed * (1.0f + Stagger) - Stagger * blade);
}

void TransitionCover::DrawGraphic(DrawContext& context, const RectTransform& rect) {
    const float t = _material.GetFloat(UIManager::TransitionTimeProperty, 1.0f);
    const Vec2 lo = rect.RectMin(), hi = rect.RectMax();
    const float width = hi.x - lo.x, height = hi.y - lo.y;
    const int blades = _def.blades < 1 ? 1 : _def.blades;
    const float bladeHeight = height / static_cast<float>(blades);
    const float slant = bladeHeight * Slant;
    // Closing, the blades grow from the left; opening, they withdraw to the right.
    const bool opening = t > 0.0f;
    const Node& node = GetNode();
    auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
        Quad q;
        const Vec2 local[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            q.p[i] = context.projection.Apply(node.TransformPoint(local[i]));
        return q;
    };
    for (int i = 0; i < blades; ++i) {
        const float share = Coverage(t, blades == 1 ? 0.0f : static_cast<float>(i) / (blades - 1));
        if (share <= 0.0f) continue;
        const float y1 = hi.y - bladeHeight * static_cast<float>(i), y0 = y1 - bladeHeight;
        // The blade spans the width plus its slant, so a full blade leaves no sliver uncovered.
        const float reach = (width + slant) * share;
        Color base = _def.base, accent = _def.accent;
        if (i % 2 == 1) base = Color{base.r * 0.85f, base.g * 0.85f, base.b * 0.9f, base.a};
        if (!opening) {
            const float edge = lo.x + reach;
            context.renderer.FillQuad(quad({lo.x, y1}, {edge, y1}, {edge - slant, y0}, {lo.x, y0}),
                                      context.Tint(base));
            if (share < 1.0f)
                context.renderer.FillQuad(quad({edge, y1}, {edge + AccentWidth, y1},
                                               {edge - slant + AccentWidth, y0}, {edge - slant, y0}),
                                          context.Tint(accent));
        } else {
            const float edge = hi.x - reach + slant;
            context.renderer.FillQuad(quad({edge, y1}, {hi.x, y1}, {hi.x, y0}, {edge - slant, y0}),
                                      context.Tint(base));
            if (share < 1.0f)
                context.renderer.FillQuad(quad({edge - AccentWidth, y1}, {edge, y1}, {edge - slant, y0},
                                               {edge - slant - AccentWidth, y0}),
                                          context.Tint(accent));
        }
    }
}

} // namespace lb
