#pragma once
// A grid of equal cells: places the active children of its node row by row from the top, the block of
// columns centred and a short last row starting at the block's left edge. Inactive children take no
// cell, so a lone child sits in the middle of the top row. Optionally sizes its own height to the
// rows (the content of a scroll view), or centres the rows in its height and shows a lone child
// larger (a reveal of one reward).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace lb {

struct GridLayoutDef {
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int columns = 1;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    /// Set the node's height to fit the rows and paddings.
    bool fitHeight = false;
    /// Centre the block of rows in the node's height instead of starting at the top.
    bool centreRows = false;
    /// Scale of a lone active child; with more children every child is at scale 1.
    float soloScale = 1.0f;
};

/// On a node with a RectTransform; its children need one too.
class GridLayout : public Component {
public:
    explicit GridLayout(GridLayoutDef def = {}) : _def(def) {}

    /// Places the children now (also done after every LateUpdate phase of the frame).
    void Arrange();

protected:
    void LateUpdate() override;

private:
    GridLayoutDef _def;
};

} // namespace lb
