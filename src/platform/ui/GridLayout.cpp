/*
 * Places a node's active children in a centred grid by writing their rect transforms, then may fit
 * the node's own height to the rows. LateUpdate repeats the whole pass, so children added, hidden
 * or destroyed are picked up without being announced. Only the definition is kept between passes.
 */
#include "platform/ui/GridLayout.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace lb {

void GridLayout::Arrange() {
    std::vector<RectTransform*> cells;
    for (Node* child : GetNode().Children())
        if (child->ActiveSelf() && !child->IsDestroyPending())
            if (auto* rt = child->GetComponent<RectTransform>()) cells.push_back(rt);
    const int columns = std::max(1, _def.columns);
    const int count = static_cast<int>(cells.size());
    const int shown = std::min(count, columns);
    // Rounds up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows, and no cells make 0.
    const int rows = (count + columns - 1) / columns;
    const Vec2 step = _def.cellSize + _def.spacing;
    // Centre of the first column, measured from the node's middle: 3 shown cells 100 wide with
    // spacing 10 give -160 + 50 = -110, so the columns stand at -110, 0 and 110.
    const float left = -(static_cast<float>(shown) * step.x - _def.spacing.x) * 0.5f + _def.cellSize.x * 0.5f;
    const float blockHeight = std::max(0.0f, static_cast<float>(rows) * step.y - _def.spacing.y);
    const auto* own = GetNode().GetComponent<RectTransform>();
    const float top = _def.centreRows && own ? -(own->SizeDelta().y - blockHeight) * 0.5f : -_def.paddingTop;
    const float scale = count == 1 ? _def.soloScale : 1.0f;
    for (int i = 0; i < count; ++i) {
        RectTransform& cell = *cells[static_cast<size_t>(i)];
        const Vec2 at{left + static_cast<float>(i % columns) * step.x,
                      top - _def.cellSize.y * 0.5f - static_cast<float>(i / columns) * step.y};
        // Each setter runs only on a difference, so a settled grid is not written again every
        // frame.
        if (cell.GetNode().LocalScale() != Vec2{scale, scale}) cell.GetNode().SetLocalScale({scale, scale});
        if (cell.AnchorMin() != Vec2{0.5f, 1.0f} || cell.AnchorMax() != Vec2{0.5f, 1.0f})
            cell.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        if (cell.Pivot() != Vec2{0.5f, 0.5f}) cell.SetPivot({0.5f, 0.5f});
        if (cell.SizeDelta() != _def.cellSize) cell.SetSizeDelta(_def.cellSize);
        if (cell.AnchoredPosition() != at) cell.SetAnchoredPosition(at);
    }
    if (!_def.fitHeight) return;
    if (auto* rect = GetNode().GetComponent<RectTransform>()) {
        const float height = _def.paddingTop + _def.paddingBottom + blockHeight;
        if (rect->SizeDelta().y != height) rect->SetSizeDelta({rect->SizeDelta().x, height});
    }
}

void GridLayout::LateUpdate() {
    Arrange();
}

} // namespace lb
