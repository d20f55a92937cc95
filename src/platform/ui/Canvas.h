#pragma once
// Canvases and what they draw. A screen-space canvas is the whole reference canvas (1080 x 1920 canvas
// units, origin bottom-left, y up), so the world position of any node below it is its canvas point. A
// world-space canvas is a rectangle in the world (health bars) sorted among the world's sprites.
//
// Below a canvas, nodes draw in scene order (parents before children), and the pointer meets them in
// the reverse order: the last drawn is the topmost.

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"

namespace lb {

class Node;
class RectTransform;

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public CanvasLayer {
public:
    explicit Canvas(CanvasMode mode = CanvasMode::ScreenSpace) : _mode(mode) {}

    CanvasMode Mode() const { return _mode; }
    bool IsScreenSpace() const override { return _mode == CanvasMode::ScreenSpace; }
    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Places a screen-space canvas over the reference canvas and lays out every rect transform below.
    void LayoutTree();
    void DrawLayer(DrawContext& context) override;
    /// A screen-space canvas hides all beneath it while one of its own pictures (its node's or a
    /// child's: a page's backdrop) does.
    bool Covers(DrawContext& context) override;

protected:
    void Awake() override;

private:
    void DrawNode(Node& node, DrawContext context);

    CanvasMode _mode;
    int _sortingOrder = 0;
    bool _laidOut = false; // by Covers, for the DrawLayer of the same pass
};

/// Fades its subtree (alpha multiplies down nested groups) and can switch off its buttons and pointer hits.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = math::Clamp01(a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

/// Clips its subtree (drawing and pointer hits) to its own rectangle.
class RectMask : public Component {};

/// Base of what an interface node draws: a colour and whether the pointer can hit it.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    /// A raycast target catches the pointer (and so covers what lies below it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    /// Draws into the node's rectangle; the context maps the canvas's space to pixels.
    virtual void DrawGraphic(DrawContext& context, const RectTransform& rect) = 0;
    /// Whether what DrawGraphic would draw hides every pixel of the context's clip.
    virtual bool Hides(DrawContext&, const RectTransform&) { return false; }

private:
    Color _color;
    bool _raycastTarget = true;
};

/// The centre of a node's rectangle in its canvas's space (for a screen-space canvas: the canvas point a
/// tap must hit to reach it).
Vec2 CanvasPointOf(const Node& node);

} // namespace lb
