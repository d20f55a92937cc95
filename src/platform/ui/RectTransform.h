#pragma once
// Rect transforms: the interface's layout. A rectangle hangs from its parent's rectangle by two anchors
// (fractions of the parent's size), sits with its pivot at AnchoredPosition from the anchor point, and is
// Size big (stretched anchors add the parent's size between them). Units are canvas units (the
// reference canvas is 1080 x 1920) and y grows upward.
//
// The node's local position follows from these values (Layout writes it). Code that moves the node
// itself (a position tween) is honoured: the next Layout adopts the moved position into
// AnchoredPosition.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace lb {

class Node;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    /// Both anchors in fractions of the parent's rectangle; equal anchors pin a point, unequal stretch.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    /// The point of this rectangle (in fractions of its size) that AnchoredPosition places.
    void SetPivot(Vec2 pivot);

    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    /// Size on top of the stretch between the anchors (the whole size for pinned anchors).
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 delta);
    /// The rectangle's size in its own units.
    Vec2 Size() const;
    /// Makes the rectangle `size` big whatever its anchors.
    void SetSize(Vec2 size);

    /// The rectangle in the node's local space: bottom-left and top-right corners around the pivot.
    Vec2 RectMin() const { return Vec2::Scale(-_pivot, Size()); }
    Vec2 RectMax() const { return Vec2::Scale(Vec2{1, 1} - _pivot, Size()); }
    /// The centre of the rectangle in world space (canvas units under a screen-space canvas), after Layout.
    Vec2 WorldCenter() const;
    /// True when the world (canvas) point lies inside the rectangle.
    bool Contains(Vec2 world) const;

    /// Writes the node's local position from the layout values (adopting a position moved from outside).
    void Layout();
    /// Layout of `node` and everything below it, parents first.
    static void LayoutTree(Node& node);

private:
    Vec2 AnchorPoint() const; // in the parent's local space
    void Adopt();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100.0f, 100.0f};
    Vec2 _written;
    bool _hasWritten = false;
};

} // namespace lb
