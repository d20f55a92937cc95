#pragma once
// The transition panel's look: a full-screen cover drawn from its material's "_TransitionTime".
// At -1 and 1 nothing is drawn; towards 0 a band of diagonal blades sweeps in from the left and
// closes the screen, and past 0 it sweeps on out to the right.

#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"

namespace lb {

struct TransitionCoverDef {
    Color base{0.11f, 0.13f, 0.24f, 1.0f};   // the closed cover
    Color accent{0.99f, 0.78f, 0.25f, 1.0f}; // the leading edge
    int blades = 9;                          // diagonal strips of the sweep
};

/// On the UIManager's HidePanel node; UIManager writes the time, nothing else does.
class TransitionCover : public Graphic {
public:
    explicit TransitionCover(const TransitionCoverDef& def = {}) : _def(def) {}

    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    /// Share of the width that one blade at `blade` (0 left .. 1 right) covers at time `t`: 0 when the
    /// screen is clear (t at or beyond -1 or 1), 1 everywhere at t = 0.
    static float Coverage(float t, float blade);

    void DrawGraphic(DrawContext& context, const RectTransform& rect) override;

private:
    TransitionCoverDef _def;
    Material _material;
};

} // namespace lb
